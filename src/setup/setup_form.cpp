/*
 * Drives the setup dialog and the background window behind it. Vorbereiten has to run before
 * Weiter, because it fills in the source folder, the Word paths and the previous directory that
 * Optionen hands to the installation. Weiter checks the chosen directory, sends progress texts to
 * the label, runs the installation to its end within the call and then closes the dialog, which
 * ends the application. Messages are still processed during that run, so both windows consult one
 * flag and refuse to close while it is set.
 */
#include "setup/setup_form.h"

#include "base/text_utils.h"
#include "i18n/translation.h"
#include "setup/office_versions.h"
#include "ui/application.h"
#include "ui/design.h"
#include "ui/translate_control.h"

namespace tarvolino {

namespace {

// Designed at 120 pixels per inch.
constexpr int kClientWidth = 513;
constexpr int kClientHeight = 352;
constexpr int kLeftColumn = 16;
constexpr int kLeftWidth = 205;
constexpr int kRightColumn = 236;
constexpr int kRightWidth = 270;
constexpr int kBoxHeight = 19;
constexpr TColor kBackground = RGBColor(0, 0, 48);

constexpr std::string_view kProgramFilesKey = "Software\\Microsoft\\Windows\\CurrentVersion";

}  // namespace

// The two file controls need the file system, so they are added here and not in the class. They
// take it from the parameter: env_ is declared after them and is not yet bound when they are
// initialised.
TSetupForm::TSetupForm(SetupEnvironment& env)
    : TForm("SetupForm"), DriveComboBox1(Add<TDriveComboBox>("DriveComboBox1", env.platform.files)),
      DirectoryListBox1(Add<TDirectoryListBox>("DirectoryListBox1", env.platform.files)), env_(env)
{
    Layout();
    DriveComboBox1.SetDirList(&DirectoryListBox1);
    // The edit holds the directory that Weiter reads; the tree merely feeds it. A typed path
    // therefore stands until the tree is clicked or changes.
    const auto take_directory = [this](TComponent&) { InstallPfadEdit.SetText(DirectoryListBox1.Directory()); };
    DirectoryListBox1.OnClick = take_directory;
    DirectoryListBox1.OnChange = take_directory;
    WeiterButton.OnClick = [this](TComponent&) { Weiter(); };
    AbbrechenButton.OnClick = [this](TComponent&) { Close(); };
    // Weiter clears the flag before its own Close, which would otherwise be refused here too.
    OnCloseQuery = [this](TComponent&, bool& can_close) { can_close = !installing_; };
    OnClose = [](TComponent&, TCloseAction&) {
        if (HasApplication()) Application().Terminate();
    };
    // Comes after Layout, which gives the controls their captions and translation keys.
    TranslateControl(*this);
}

void TSetupForm::Layout()
{
    SetBorderStyle(TBorderStyle::Dialog);
    SetPosition(TPosition::ScreenCenter);
    SetClientSize(kClientWidth, kClientHeight);
    // The outer size is the client area plus 6 and 26 pixels, so 519 by 378; the next line passes
    // it on through Width and Height.
    SetBounds(0, 0, kClientWidth + 6, kClientHeight + 26);
    Design(*this, Left(), Top(), Width(), Height(), "Tarvolino Setup", "SetupFormCaption");
    TFont font = Font();
    font.name = "Arial";
    font.height = 14;
    // Has to precede the heading's own font below, which it would overwrite.
    SetFontOfTree(*this, font);

    Design(WillkommenLabel, kLeftColumn, 12, 480, 26, "Willkommen bei Tarvolino!", "WillkommenBeiTarvolinoLabel");
    TFont heading = WillkommenLabel.Font();
    heading.height = 22;
    heading.style = fsBold;
    WillkommenLabel.SetFont(heading);

    Design(Label3, kLeftColumn, 52, kLeftWidth, 17, "Installationsverzeichnis:", "InstallationsverzeichnisLabel");
    Design(InstallPfadEdit, kLeftColumn, 72, kLeftWidth, 23);
    Design(DriveComboBox1, kLeftColumn, 102, kLeftWidth, 23);
    Design(DirectoryListBox1, kLeftColumn, 130, kLeftWidth, 148);

    Design(Label2, kRightColumn, 52, kRightWidth, 17, "Tarvolino Add-in installieren für", "AddInAuswahlLabel");
    struct Box {
        TCheckBox& box;
        std::string_view caption;
        std::string_view key;
    };
    const Box boxes[] = {
        {Word6CheckBox, "Microsoft Word 6.0", "Word6Checkbox"},
        {Word7CheckBox, "Microsoft Word 95 / 7.0 ", "Word7Checkbox"},
        {Word8CheckBox, "Microsoft Word 97 / 8.0 ", "Word8Checkbox"},
        {Excel5CheckBox, "Microsoft Excel 5.0", "Excel5Checkbox"},
        {Excel7CheckBox, "Microsoft Excel 95 / 7.0", "Excel7Checkbox"},
        {Excel8CheckBox, "Microsoft Excel 97 / 8.0", "Excel8Checkbox"},
    };
    int top = 72;
    for (const Box& box : boxes) {
        Design(box.box, kRightColumn, top, kRightWidth, kBoxHeight, box.caption, box.key);
        // Rows are 20 pixels apart: the six boxes start at 72, 92 and so on to 172, and the last
        // ends at 191, above the label at 200.
        top += kBoxHeight + 1;
    }
    Design(Label4, kRightColumn, 200, kRightWidth, 17, "sonstige Optionen:", "sonstigeOptionenLabel");
    Design(AutostartCheckBox, kRightColumn, 219, kRightWidth, kBoxHeight, "Tarvolino bei jedem Systemstart",
           "AutoStartCheckbox");
    // Second line of the autostart box's caption, a label of its own indented by 18 pixels.
    Design(Label1, kRightColumn + 18, 238, kRightWidth - 18, 17, "automatisch starten (empfohlen) ", "AutoStartLabel");
    Design(DesktopCheckBox, kRightColumn, 257, kRightWidth, kBoxHeight, "Verküpfung auf dem Desktop erstellen",
           "DesktopVerknüpfungCheckbox");
    Design(StartenCheckBox, kRightColumn, 277, kRightWidth, kBoxHeight, "Tarvolino nach der Installation starten",
           "StartenCheckbox");

    Design(StatusLabel, kLeftColumn, 298, 481, 17);
    // Keeps the full width of 481, within which the changing texts are centred.
    StatusLabel.SetAutoSize(false);
    StatusLabel.SetAlignment(TAlignment::Center);
    StatusLabel.SetCaption("");

    Design(WeiterButton, 152, 319, 97, 27, "&Ok", "OkButton");
    WeiterButton.SetDefault(true);
    Design(AbbrechenButton, 264, 319, 97, 27, "&Abbrechen", "AbbrechenButton");
    AbbrechenButton.SetCancel(true);
}

void TSetupForm::Offer(TCheckBox& box, bool found, std::string_view shipped)
{
    // A version is offered only when it is installed and its add-in is in the distribution.
    const bool offered = found && env_.platform.files.FileExists(JoinPath(quellverzeichnis_, shipped));
    // A version not offered is both disabled and unchecked, so Optionen reports it as false; an
    // offered one starts out checked.
    box.SetEnabled(offered);
    box.SetChecked(offered);
}

void TSetupForm::Vorbereiten(std::string_view quellverzeichnis)
{
    StatusLabel.SetCaption("");
    // Must be set before the Offer calls, which look for the add-ins in this folder.
    quellverzeichnis_ = WithoutTrailingBackslashes(quellverzeichnis);
    Platform& platform = env_.platform;
    const OfficeVersions office = DetectOfficeVersions(platform.registry, platform.profiles);
    word_ = office.word;
    Offer(Word6CheckBox, office.word6, kWord6Template);
    // Word 95 shares the Word 6 template, as Excel 95 below shares the Excel 5 add-in.
    Offer(Word7CheckBox, office.word7, kWord6Template);
    Offer(Word8CheckBox, office.word8, kWord8Template);
    Offer(Excel5CheckBox, office.excel5, kExcel5AddIn);
    Offer(Excel7CheckBox, office.excel7, kExcel5AddIn);
    Offer(Excel8CheckBox, office.excel8, kExcel8AddIn);
    // These three go back to their defaults, so preparing the dialog again discards the user's
    // choices.
    AutostartCheckBox.SetChecked(true);
    DesktopCheckBox.SetChecked(false);
    StartenCheckBox.SetChecked(false);

    // Needed before ProposeDirectory, which prefers this directory to a new one.
    altes_verzeichnis_ = AltesVerzeichnisSuchen(env_);
    if (!altes_verzeichnis_.empty())
        env_.Message(Translate("AlteVersionGefunden1") + altes_verzeichnis_ + Translate("AlteVersionGefunden2"),
                     MbOk | MbIconInformation);
    ProposeDirectory();
}

void TSetupForm::ProposeDirectory()
{
    if (!altes_verzeichnis_.empty()) {
        DirectoryListBox1.SetDirectory(altes_verzeichnis_);
        InstallPfadEdit.SetText(altes_verzeichnis_);
        return;
    }
    const auto program_files =
        env_.platform.registry.ReadString(RegistryRoot::LocalMachine, kProgramFilesKey, "ProgramFilesDir");
    if (!program_files || program_files->empty()) {
        // With no program folder to show, the tree stays where it is.
        InstallPfadEdit.SetText("C:\\Tarvolino");
        return;
    }
    const std::string proposed = JoinPath(*program_files, "Tarvolino");
    // If the tree cannot show the proposed folder, as when it does not exist yet, it shows the
    // parent: "C:\Program Files" in the tree, "C:\Program Files\Tarvolino" in the edit.
    if (!DirectoryListBox1.SetDirectory(proposed)) DirectoryListBox1.SetDirectory(*program_files);
    // Showing a folder in the tree copies it into the edit; the proposal comes last.
    InstallPfadEdit.SetText(proposed);
}

// The directory is a parameter because Weiter passes the edit's text with one trailing backslash
// removed; the rest comes from the check boxes and from what Vorbereiten stored.
TInstallationsOptionen TSetupForm::Optionen(std::string installationsverzeichnis) const
{
    TInstallationsOptionen options;
    options.quellverzeichnis = quellverzeichnis_;
    options.installationsverzeichnis = std::move(installationsverzeichnis);
    options.altesVerzeichnis = altes_verzeichnis_;
    options.word = word_;
    options.word6 = Word6CheckBox.Checked();
    options.word7 = Word7CheckBox.Checked();
    options.word8 = Word8CheckBox.Checked();
    options.excel5 = Excel5CheckBox.Checked();
    options.excel7 = Excel7CheckBox.Checked();
    options.excel8 = Excel8CheckBox.Checked();
    options.autostart = AutostartCheckBox.Checked();
    options.desktop = DesktopCheckBox.Checked();
    options.starten = StartenCheckBox.Checked();
    return options;
}

std::optional<InstallationsErgebnis> TSetupForm::Weiter()
{
    // Progress texts let messages through during the run, so a second click on Ok could otherwise
    // start an installation inside the first.
    WeiterButton.SetEnabled(false);
    AbbrechenButton.SetEnabled(false);
    // Restores the buttons on each way out, the two refusals and an exception included. Being
    // declared first, it is destroyed last, after the flag and the progress callback have been
    // reset.
    struct Reenable {
        TSetupForm& form;
        ~Reenable()
        {
            form.WeiterButton.SetEnabled(true);
            form.AbbrechenButton.SetEnabled(true);
        }
    } reenable{*this};

    const std::string text = InstallPfadEdit.Text();
    // Blanks alone count as no directory.
    if (TrimSpaces(text).empty()) {
        env_.Message(Translate("KeinVerzeichnisAngegeben"), MbOk | MbIconInformation);
        return std::nullopt;
    }
    // Lets "C:\Setup\" match a source folder stored as "C:\Setup" in the plain comparison below.
    const std::string directory(WithoutOneTrailingBackslash(text));
    // Any spelling of the folder setup runs from (case, short names, ".", "..") would let
    // the copies truncate the distribution's own files.
    if (directory == quellverzeichnis_ || env_.platform.files.SameDirectory(directory, quellverzeichnis_)) {
        env_.Message(Translate("AktuellesVerzeichnisNichtErlaubt"), MbOk | MbIconInformation);
        return std::nullopt;
    }
    // The progress line shows here while the installation runs, and only then.
    struct StatusLine {
        SetupEnvironment& env;
        // Put back on leaving, because the callback installed below captures this form and must
        // not stay in `env` after it.
        std::function<void(std::string_view)> previous;
        ~StatusLine() { env.status = std::move(previous); }
    } status_line{env_, env_.status};
    // Captures a copy of the former callback, so that one still gets each line while status_line
    // keeps its own for restoring.
    env_.status = [this, previous = status_line.previous](std::string_view line) {
        StatusLabel.SetCaption(line);
        if (previous) previous(line);
        // Lets the label repaint, but also delivers clicks and close requests in the middle of the
        // installation; the disabled buttons and installing_ hold those off.
        if (HasApplication()) Application().ProcessMessages();
    };
    TInstallation installation(env_, Optionen(directory));
    // A close while files are copied or the group is built (Alt+F4 on the background
    // during the Program Manager's seconds) once tore the windows down under it.
    struct Installing {
        // Refers to installing_ itself: the assignment in the initialiser sets the member and
        // yields a reference to it. The destructor clears it even when Run throws.
        bool& flag;
        ~Installing() { flag = false; }
    } installing{installing_ = true};
    const InstallationsErgebnis result = installation.Run();
    // Cleared by hand, since the guard would do so after Close, and OnCloseQuery would then refuse
    // it.
    installing_ = false;
    // The dialog closes whatever the result, failed and cancelled runs included; the caller learns
    // it from the return value.
    Close();
    return result;
}

// The handlers keep a reference to `front`, so the dialog must live as long as this window can
// receive events.
TForm1::TForm1(TSetupForm& front) : TForm("Form1")
{
    SetBorderStyle(TBorderStyle::None);
    SetWindowState(TWindowState::Maximized);
    SetColor(kBackground);
    SetHint("TarvolinoSetupCaption");
    Design(Label1, 8, 8, 600, 60, "Tarvolino Setup", "TarvolinoSetupCaption");
    TFont font = Label1.Font();
    font.name = "Times New Roman";
    font.height = 50;
    font.style = fsBold | fsItalic;
    font.color = clWhite;
    Label1.SetFont(font);
    Label1.SetColor(kBackground);
    // Asks the dialog at each request, as the answer changes while an installation runs.
    OnCloseQuery = [&front](TComponent&, bool& can_close) { can_close = !front.InstallationLaeuft(); };
    // Activating this maximised window would otherwise cover the dialog; one that is not visible
    // is left alone.
    OnActivate = [&front](TComponent&) {
        if (front.Visible()) front.BringToFront();
    };
    TranslateControl(*this);
}

}  // namespace tarvolino
