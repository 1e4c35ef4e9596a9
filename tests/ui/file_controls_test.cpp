/*
 * Drives a folder list and a drive box over a temporary directory whose drive_c and drive_d
 * folders stand for the drives C and D. The fixture builds the tree, adds and links the two
 * controls, notes each directory change and shows the form before a test body runs. The tests then
 * move one control, by call or by simulated input, and check what it and its partner show.
 */
#include "platform/headless/headless_file_system.h"
#include "support/headless_app.h"
#include "support/temp_dir.h"
#include "ui/file_controls.h"
#include "ui/simulate.h"

#include <gtest/gtest.h>

namespace tarvolino {
namespace {

class FileControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* folder :
             {"drive_c/Programme/Tarvolino/Hilfe", "drive_c/Programme/Office", "drive_c/Windows", "drive_d/Daten"})
            std::filesystem::create_directories(dir.Path() / folder);
        dirs = &form.Add<TDirectoryListBox>("DirectoryListBox1", files);
        drives = &form.Add<TDriveComboBox>("DriveComboBox1", files);
        drives->SetDirList(dirs);
        dirs->OnChange = [this](TComponent&) { changes.push_back(dirs->Directory()); };
        form.Show();
    }

    // Declaration order matters: files is built from dir's path, and the form, declared after
    // files, is destroyed before it together with the controls that were given it.
    testing::TempDir dir;
    testing::HeadlessApp app;
    HeadlessFileSystem files{dir.Path()};
    TForm form{"TSetupForm"};
    TDirectoryListBox* dirs = nullptr;
    TDriveComboBox* drives = nullptr;
    std::vector<std::string> changes;
};

TEST_F(FileControlsTest, TheListShowsThePathFromTheRootThenTheFoldersInIt)
{
    EXPECT_EQ(drives->Items(), (std::vector<std::string>{"c:", "d:"}));
    EXPECT_EQ(dirs->Directory(), "C:\\");
    ASSERT_TRUE(dirs->SetDirectory("c:\\programme\\"));
    EXPECT_EQ(dirs->Directory(), "C:\\programme");  // as given, without the trailing backslash
    // The rows of the open path come first, here 0 and 1, then its subfolders in alphabetical
    // order.
    EXPECT_EQ(dirs->Items(), (std::vector<std::string>{"C:\\", "programme", "Office", "Tarvolino"}));
    EXPECT_EQ(dirs->CurrentRow(), 1);
    EXPECT_EQ(dirs->ItemIndex(), 1);
    EXPECT_EQ(dirs->RowPath(0), "C:\\");
    EXPECT_EQ(dirs->RowPath(3), "C:\\programme\\Tarvolino");
    // A folder that doesn't exist is refused: the directory stays and no OnChange follows.
    EXPECT_FALSE(dirs->SetDirectory("C:\\Programme\\Fehlt"));
    EXPECT_EQ(dirs->Directory(), "C:\\programme");
    EXPECT_EQ(changes, std::vector<std::string>{"C:\\programme"});
}

TEST_F(FileControlsTest, ADoubleClickOrEnterOpensTheRowsFolder)
{
    ASSERT_TRUE(dirs->SetDirectory("C:\\Programme"));
    ASSERT_TRUE(user::Pick(*dirs, 3));
    EXPECT_EQ(dirs->Directory(), "C:\\Programme");  // a single click only selects
    ASSERT_TRUE(user::DoubleClick(*dirs));
    EXPECT_EQ(dirs->Directory(), "C:\\Programme\\Tarvolino");
    EXPECT_EQ(dirs->Items(), (std::vector<std::string>{"C:\\", "Programme", "Tarvolino", "Hilfe"}));

    // Row 0 is the root, so Enter leads back up to C: from two levels down.
    ASSERT_TRUE(user::Pick(*dirs, 0));
    ASSERT_TRUE(user::Focus(*dirs));
    ASSERT_TRUE(user::PressKey(form, vk::Return));
    EXPECT_EQ(dirs->Directory(), "C:\\");
    EXPECT_EQ(changes, (std::vector<std::string>{"C:\\Programme", "C:\\Programme\\Tarvolino", "C:\\"}));
}

TEST_F(FileControlsTest, TheDriveBoxAndTheListFollowEachOther)
{
    ASSERT_TRUE(user::Pick(*drives, 1));
    EXPECT_EQ(drives->Drive(), 'D');
    EXPECT_EQ(dirs->Directory(), "D:\\");
    EXPECT_EQ(dirs->Items(), (std::vector<std::string>{"D:\\", "Daten"}));
    // This direction runs from the list to the box, through the link made by SetDirList.
    ASSERT_TRUE(dirs->SetDirectory("C:\\Windows"));
    EXPECT_EQ(drives->Drive(), 'C');
    EXPECT_EQ(drives->Text(), "c:");
}

}  // namespace
}  // namespace tarvolino
