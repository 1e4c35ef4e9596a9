/*
 * Runs the settings dialog and its profile operations. The active profile is held as an index into
 * profileListBox, as a name in the configuration and as the DefaultProfile entry of the store, and
 * the handlers keep these in step. The constructor fills the list from the configuration's
 * start-up; afterwards the buttons work on the selected entry. Activating transfers a profile into
 * the configuration, saving transfers the configuration into a profile, and the configuration's
 * notices go out at the end. List positions can shift when entries come or go, so an index must be
 * renewed after such a change.
 */
#include "config/einstellungen2_form.h"

#include "config/euro_sign_info.h"
#include "config/transfer_ini_file.h"
#include "i18n/message_box.h"
#include "i18n/translation.h"
#include "platform/platform.h"
#include "ui/application.h"
#include "ui/string_input_form.h"
#include "ui/translate_control.h"

namespace tarvolino {

namespace {

// Written on activating and on saving a profile. Deleting leaves it alone, since the active
// profile cannot be deleted.
constexpr std::string_view kDefaultProfileKey = "DefaultProfile";

struct PageDesign {
    TTabSheet* sheet;
    const char* caption;
    const char* key;
    int help_context;
};

}  // namespace

TEinstellungen2Form::TEinstellungen2Form(TTransferIniFile& store, Platform& platform, TStringInputForm& input)
    : TForm("SettingsForm"), store_(store), platform_(platform), input_(input)
{
    BuildControls();
    // Translation follows BuildControls, which sets the German captions and would otherwise
    // overwrite the translated ones.
    TranslateControl(*this);

    configuration_ = std::make_unique<TConfiguration>(store_);
    const TStartUpProfiles profiles = configuration_->StartUp();
    profileListBox.SetItems(profiles.Names);
    // Assigned directly and not through SetActiveProfile, so the configuration's ActiveProfile
    // stays as StartUp left it.
    ActiveProfileIndex = profiles.ActiveIndex;
    RefreshFromSettings();
    EuroSignInfoAtStartUp(store_, platform_, Application().HelpFile());
}

TEinstellungen2Form::~TEinstellungen2Form() = default;

void TEinstellungen2Form::BuildControls()
{
    SetCaption("Tarvolino Einstellungen");
    SetHint("SettingsForm");
    SetBorderStyle(TBorderStyle::Dialog);
    SetClientSize(491, 468);
    SetBounds(0, 0, 497, 494);
    SetHelpContext(4000);

    PageControl1.SetBounds(4, 4, 483, 424);
    PageControl1.SetMultiLine(true);
    // Member names and captions do not match: OutputTabSheet shows "Währungen", WaehrungenTabSheet
    // shows "Suchen: Symbole" and WordTabSheet shows "Profile". Go by the caption when looking for
    // a page.
    const PageDesign pages[] = {
        {&AllgemeinTabSheet, "Allgemein", "AllgemeinTabSheet", 1010},
        {&OutputTabSheet, "Währungen", "WährungenTabSheet", 1040},
        {&WaehrungsrechnerTabSheet, "Währungsrechner", "WährungsrechnerTabSheet", 1160},
        {&WaehrungenTabSheet, "Suchen: Symbole", "SuchenSymboleTabSheet", 1150},
        {&InputTabSheet, "Suchen: Zahlen", "SuchenZahlenTabSheet", 1030},
        {&TabSheet3, "Anwendungen", "AnwendungenTabSheet", 1060},
        {&TabSheet2, "Zwischenablage", "ZwischenablageTabSheet", 1070},
        {&WordTabSheet, "Profile", "ProfileTabSheet", 1080},
    };
    for (const PageDesign& page : pages) {
        page.sheet->SetCaption(page.caption);
        page.sheet->SetHint(page.key);
        page.sheet->SetHelpContext(page.help_context);
    }

    ProfileGroupBox.SetBounds(8, 8, 459, 360);
    ProfileGroupBox.SetCaption("Profile");
    ProfileGroupBox.SetHint("ProfileGroupbox");
    AktivesProfilLabel.SetBounds(16, 24, 200, 16);
    AktivesProfilLabel.SetCaption("aktives Profil:");
    AktivesProfilLabel.SetHint("AktivesProfilLabel");
    // No caption or hint is set here, because the label shows the active profile's name, which
    // RefreshFromSettings fills in.
    StandardProfilNameLabel.SetBounds(16, 44, 427, 16);
    profileListBox.SetBounds(16, 68, 427, 240);
    ProfilSpeichernButton.SetBounds(16, 320, 219, 25);
    ProfilSpeichernButton.SetCaption("aktuelle Einstellungen &speichern als...");
    ProfilSpeichernButton.SetHint("EinstellungenSpeichernAlsProfil");
    ProfilSpeichernButton.OnClick = [this](TComponent&) { ProfilSpeichernButtonClick(); };
    ProfilAktivierenButton.SetBounds(243, 320, 96, 25);
    ProfilAktivierenButton.SetCaption("&Aktivieren");
    ProfilAktivierenButton.SetHint("ProfilAktivierenButton");
    ProfilAktivierenButton.OnClick = [this](TComponent&) { ProfilAktivierenButtonClick(); };
    ProfilLoeschenButton.SetBounds(347, 320, 96, 25);
    ProfilLoeschenButton.SetCaption("&Löschen");
    ProfilLoeschenButton.SetHint("ProfilLöschenButton");
    ProfilLoeschenButton.OnClick = [this](TComponent&) { ProfilLoeschenButtonClick(); };
}

std::string TEinstellungen2Form::ActiveProfileName() const
{
    // Covers both -1 for no active profile and an index past the end of the list.
    if (ActiveProfileIndex < 0 || ActiveProfileIndex >= profileListBox.ItemCount()) return {};
    return profileListBox.Item(ActiveProfileIndex);
}

// Changes the index and the configuration's optional name together, so the two cannot name
// different profiles. A negative index means none and resets the name. Any other index must exist
// in the list, as the upper bound is not checked here.
void TEinstellungen2Form::SetActiveProfile(int index)
{
    ActiveProfileIndex = index;
    if (index >= 0)
        configuration_->ActiveProfile = profileListBox.Item(index);
    else
        configuration_->ActiveProfile.reset();
}

int TEinstellungen2Form::ShowBox(std::string_view text, std::string_view caption, unsigned flags)
{
    // The toolkit gives forms no system window handle yet, so the box has no owner.
    return ShowMessageBox(platform_.messageBoxes, WindowHandle::None, text, caption, flags);
}

void TEinstellungen2Form::RefreshFromSettings()
{
    StandardProfilNameLabel.SetCaption(ActiveProfileName());
    // Puts the selection back on the active profile, so a different entry the user had selected
    // loses it.
    profileListBox.SetItemIndex(ActiveProfileIndex);
}

void TEinstellungen2Form::ActivateProfile(int index)
{
    // With nothing selected the button handler passes -1, which ends here before anything is
    // stored or loaded.
    if (index < 0 || index >= profileListBox.ItemCount()) return;
    SetActiveProfile(index);
    const std::string name = profileListBox.Item(index);
    store_.WriteString(kGeneralSection, kDefaultProfileKey, name);
    // The flag gives the direction: false loads the profile into the configuration, true in the
    // save handler writes it out.
    configuration_->TransferProfile(false, name);
    StandardProfilNameLabel.SetCaption(name);
    // Sent after the transfer, so a listener that reads the settings finds those of the new
    // profile.
    configuration_->NotifyActiveProfileChanged();
    RefreshFromSettings();
}

void TEinstellungen2Form::ProfilAktivierenButtonClick() { ActivateProfile(profileListBox.ItemIndex()); }

void TEinstellungen2Form::ProfilClick(int index)
{
    ActivateProfile(index);
    profileListBox.SetItemIndex(index);
}

void TEinstellungen2Form::ProfilSpeichernButtonClick()
{
    const int selected = profileListBox.ItemIndex();
    // The selected profile's name is offered as the preset, which makes overwriting it the short
    // way; without a selection the input starts empty.
    const std::string preset = selected >= 0 ? profileListBox.Item(selected) : std::string();
    const std::optional<std::string> entered =
        input_.Ask(Translate("Profilname"), Translate("ProfilSpeichernAls"), preset);
    // The lambda gives the early exits (cancelled, empty or invalid name, overwriting not
    // confirmed) one common way out, so the two notices after it are sent in every case.
    [&] {
        if (!entered || entered->empty()) return;
        const std::string& name = *entered;
        if (!IsValidProfileName(name)) {
            // Such a name cannot be a section of the store; saving would silently fail.
            ShowBox(Translate("UngueltigerProfilname"), Translate("ProfilSpeichern"), MbOk | MbIconStop);
            return;
        }
        const int existing = IndexOfProfileName(profileListBox.Items(), name);
        if (existing != -1) {
            const std::string question = Translate("WollenSieDasProfilXUeberschreiben1") + "'" + name + "'" +
                                         Translate("WollenSieDasProfilXUeberschreiben2");
            // No and Cancel act alike: list, store and active profile stay as they were.
            if (ShowBox(question, Translate("ProfilSpeichern"), MbYesNoCancel | MbIconQuestion) != IdYes) return;
            // The old entry goes before the name is added again, so the list holds it once. The
            // index must then come from AddItem, because the entry may land at another position.
            profileListBox.DeleteItem(existing);
        }
        const int index = profileListBox.AddItem(name);
        // A saved profile also becomes the active one, in the list, the configuration and the
        // store.
        SetActiveProfile(index);
        profileListBox.SetItemIndex(index);
        store_.WriteString(kGeneralSection, kDefaultProfileKey, name);
        configuration_->TransferProfile(true, name);
        StandardProfilNameLabel.SetCaption(name);
    }();
    configuration_->NotifyProfilesChanged();
    configuration_->NotifyActiveProfileChanged();
}

void TEinstellungen2Form::ProfilLoeschenButtonClick()
{
    // The name is taken before the list changes, because afterwards ActiveProfileIndex may point
    // to another entry.
    const std::string active = ActiveProfileName();
    const int selected = profileListBox.ItemIndex();
    if (selected != -1) {
        if (selected == ActiveProfileIndex) {
            ShowBox(Translate("DasAktiveProfilKannNichtGeloeschtWerden"), Translate("ProfilLoeschen"),
                    MbOk | MbIconInformation);
        } else {
            const std::string name = profileListBox.Item(selected);
            const std::string question = Translate("WollenSieDasProfilXLoeschen1") + "'" + name + "'" +
                                         Translate("WollenSieDasProfilXLoeschen2");
            if (ShowBox(question, Translate("ProfilLoeschen"), MbYesNoCancel | MbIconQuestion) == IdYes) {
                // Also an empty section goes: left behind it would be listed again at the next start.
                const std::string section = ProfileSection(name);
                if (store_.SectionExists(section)) store_.EraseSection(section);
                profileListBox.DeleteItem(selected);
            }
        }
    }
    // With the active profile at index 3, deleting entry 1 moves it to 2, so it is looked up again
    // by name. An empty name means no active profile and gives -1 without a search.
    SetActiveProfile(active.empty() ? -1 : IndexOfProfileName(profileListBox.Items(), active));
    if (ActiveProfileIndex == -1) StandardProfilNameLabel.SetCaption("");
    configuration_->NotifyProfilesChanged();
    configuration_->NotifyActiveProfileChanged();
}

}  // namespace tarvolino
