// The drive combo box and the directory list box of the installer's dialog: a drop-down
// list of the drives, linked to a list that shows the current directory's path, one
// folder a row from the drive's root down, and below it the folders it holds. A double
// click (or Enter) on a row opens that folder; a pick of a drive opens its root.
#pragma once

#include "platform/file_system.h"
#include "ui/lists.h"

namespace tarvolino {

class TDriveComboBox;

class TDirectoryListBox : public TListBox {
public:
    TDirectoryListBox(TControl* parent, std::string name, FileSystem& files);

    // The current directory, "C:\" or "C:\Programme\Tarvolino" (no trailing backslash
    // below the root).
    const std::string& Directory() const { return directory_; }
    // Opens an existing folder (false, and nothing changes, when it does not exist);
    // fires OnChange when the directory changed.
    bool SetDirectory(std::string_view path);
    // The folder a row stands for.
    std::string RowPath(int index) const;
    // The row of the current directory.
    int CurrentRow() const { return current_row_; }

    TNotifyEvent OnChange;

    // Input: a double click opens the picked row's folder, as does Enter.
    void HandleDoubleClick() override;
    bool DefaultKeyDown(TKey key, TShiftState shift) override;
    // Enter opens a folder instead of pressing the default button.
    bool WantsKey(TKey key) const override { return key == vk::Return || TListBox::WantsKey(key); }

private:
    friend class TDriveComboBox;
    void Fill();

    FileSystem& files_;
    TDriveComboBox* drive_ = nullptr;
    std::string directory_;
    int current_row_ = -1;
};

class TDriveComboBox : public TComboBox {
public:
    TDriveComboBox(TControl* parent, std::string name, FileSystem& files);

    // The drive letter shown, upper case.
    char Drive() const { return drive_; }
    // Links the directory list, which opens the drive's root on a pick and makes this
    // box follow its directory's drive.
    void SetDirList(TDirectoryListBox* list);
    TDirectoryListBox* DirList() const { return dir_list_; }

    void HandlePick(int index) override;

private:
    friend class TDirectoryListBox;
    void ShowDrive(char letter);

    TDirectoryListBox* dir_list_ = nullptr;
    char drive_ = 'C';
};

}  // namespace tarvolino
