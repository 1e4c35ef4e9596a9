/*
 * Checks how translated captions reach controls and menu items. The hint of a control or item is
 * its lookup key. The walk goes through the tree depth first, parents before children, and the
 * result becomes the caption only where the class takes one. Two tests pass a Recorder as the
 * lookup to see the order and origin of captions, and one uses a translation file written for the
 * purpose.
 */
#include "ui/translate_control.h"

#include "i18n/translation.h"
#include "platform/headless/headless_private_profile.h"
#include "support/headless_app.h"
#include "support/temp_dir.h"
#include "ui/buttons.h"
#include "ui/containers.h"
#include "ui/edits.h"
#include "ui/lists.h"
#include "ui/menu.h"
#include "ui/misc_controls.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace tarvolino {
namespace {

// "<key>" for every key, so a translated caption shows where it came from.
struct Recorder {
    std::string order;
    std::string operator()(std::string_view key)
    {
        // "GroupKey" adds "GroupKey " to order and comes back as "<GroupKey>".
        order += std::string(key) + " ";
        return "<" + std::string(key) + ">";
    }
};

// Adds a control of class T under parent. The hint acts as the translation key, and an empty one
// means the control has none.
template <class T>
T& Make(TControl& parent, const char* name, const char* caption, const char* hint)
{
    auto& control = parent.Add<T>(name);
    control.SetCaption(caption);
    control.SetHint(hint);
    return control;
}

TEST(TranslateControl, CaptionClassesTakeTheTranslationOthersKeepTheirTextDepthFirst)
{
    testing::HeadlessApp app;
    TForm form("F");
    form.SetCaption("Fenster");
    form.SetHint("FormKey");
    auto& group = Make<TGroupBox>(form, "Group", "Gruppe", "GroupKey");
    auto& check = Make<TCheckBox>(group, "Check", "Kästchen", "CheckKey");
    auto& radio = Make<TRadioButton>(group, "Radio", "Knopf", "RadioKey");
    // Without a key there is no lookup, so this label is missing from the recorded order and keeps
    // its text.
    auto& plain = Make<TLabel>(group, "Plain", "ohne Schlüssel", "");
    auto& edit = Make<TEdit>(form, "Edit", "Eingabe", "EditKey");
    // A child of an edit: the walk has to go on into the children of a control that keeps its own
    // text.
    auto& in_edit = Make<TLabel>(edit, "InEdit", "im Feld", "InEditKey");
    auto& combo = Make<TComboBox>(form, "Combo", "Liste", "ComboKey");
    auto& pages = Make<TPageControl>(form, "Pages", "", "PagesKey");
    auto& sheet = Make<TTabSheet>(pages, "Sheet", "Seite", "SheetKey");
    auto& button = Make<TButton>(sheet, "Button", "&OK", "ButtonKey");
    auto& panel = Make<TPanel>(form, "Panel", "Tafel", "PanelKey");
    auto& label = Make<TLabel>(panel, "Label", "Beschriftung", "LabelKey");
    auto& memo = Make<TMemo>(form, "Memo", "Text", "MemoKey");

    Recorder recorder;
    // Passed by reference because a copy would collect the keys and leave this recorder's order
    // empty.
    TranslateControl(form, std::ref(recorder));

    // Edit, combo, page control, panel and memo are looked up too, although their captions stay as
    // they were: "EditKey" is in the list while the edit still reads "Eingabe". LabelKey comes
    // before MemoKey because a panel's children are finished before its next sibling.
    EXPECT_EQ(recorder.order, "FormKey GroupKey CheckKey RadioKey EditKey InEditKey ComboKey PagesKey "
                              "SheetKey ButtonKey PanelKey LabelKey MemoKey ");
    const struct {
        TControl& control;
        const char* caption;
    } expected[] = {
        {form, "<FormKey>"},
        {group, "<GroupKey>"},
        {check, "<CheckKey>"},
        {radio, "<RadioKey>"},
        {plain, "ohne Schlüssel"},
        {edit, "Eingabe"},
        {in_edit, "<InEditKey>"},
        {combo, "Liste"},
        {pages, ""},
        {sheet, "<SheetKey>"},
        {button, "<ButtonKey>"},
        {panel, "Tafel"},
        {label, "<LabelKey>"},
        {memo, "Text"},
    };
    for (const auto& e : expected) EXPECT_EQ(e.control.Caption(), e.caption) << e.control.Name();
}

TEST(TranslateControl, AMissingTranslationEmptiesTheCaptionAndIsRecorded)
{
    testing::HeadlessApp app;
    testing::TempDir dir;
    const std::string path = dir.File("i18n.dat");
    // The stream is a temporary, so the file is closed at the end of this statement, before it is
    // read. Binary mode keeps the \r\n as written.
    std::ofstream(path, std::ios::binary) << "[Allgemein]\r\nSprache=Deutsch\r\n[Deutsch]\r\nOkButton=&OK\r\n";
    HeadlessPrivateProfile profile;
    StartTranslationsFromFile(profile, path);
    TForm form("F");
    auto& ok = Make<TButton>(form, "Ok", "designed", "OkButton");
    // The file has no such key, so the caption ends up empty rather than staying "designed".
    auto& cancel = Make<TButton>(form, "Cancel", "designed", "AbbrechenButton");
    // With no lookup argument the keys are looked up in the translations started above.
    TranslateControl(form);
    EXPECT_EQ(ok.Caption(), "&OK");
    EXPECT_EQ(cancel.Caption(), "");
    EXPECT_NE(MissingTranslationKeys().find("AbbrechenButton "), std::string::npos);
    // The translations are reached through free functions and not through an object of this test,
    // so they are ended here rather than left for the next one.
    EndTranslations();
}

TEST(TranslateMenuItem, TranslatesTheItemAndEverySubItemInMenuOrder)
{
    testing::HeadlessApp app;
    TForm form("F");
    auto& menu = form.AddComponent<TPopupMenu>("PopupMenu1");
    auto& top = menu.Items().Add("Datei", "&Datei");
    top.SetHint("DateiKey");
    auto& sub = top.Add("Unter", "Unter");
    sub.SetHint("UnterKey");
    auto& deep = sub.Add("Tief", "Tief");
    deep.SetHint("TiefKey");
    auto& plain = top.Add("Profil", "Profilname");
    auto& last = menu.Items().Add("Ende", "&Beenden");
    last.SetHint("EndeKey");

    Recorder recorder;
    // Starts at the menu's root item, which has no key and so records nothing. The submenu under
    // top is finished before last: Unter, then Tief, then Ende.
    TranslateMenuItem(menu.Items(), std::ref(recorder));
    EXPECT_EQ(recorder.order, "DateiKey UnterKey TiefKey EndeKey ");
    EXPECT_EQ(top.Caption(), "<DateiKey>");
    EXPECT_EQ(deep.Caption(), "<TiefKey>");
    EXPECT_EQ(plain.Caption(), "Profilname") << "an item without a key keeps its caption";
    EXPECT_EQ(last.Caption(), "<EndeKey>");
}

}  // namespace
}  // namespace tarvolino
