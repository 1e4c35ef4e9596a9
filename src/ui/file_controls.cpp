/*
 * Links a drop-down of drives with a list that shows a folder's path and its subfolders. A picked
 * drive sends its root to SetDirectory, which checks the folder, refills the rows and moves the
 * drive box along through ShowDrive. ShowDrive only selects a row and never goes through
 * HandlePick, so the two do not call each other in a circle. Each holds a plain pointer to the
 * other, set in SetDirList.
 */
#include "ui/file_controls.h"

#include "base/windows_path.h"
#include "base/text_utils.h"

namespace tarvolino {
namespace {

char UpperDrive(char letter)
{
    return letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
}

std::string DriveRoot(char letter)
{
    return std::string(1, UpperDrive(letter)) + ":\\";
}

// "c:/a\b\" -> "C:\a\b"; a path without a drive letter is taken as given.
std::string Normalised(std::string_view path)
{
    std::string text(path);
    for (char& c : text)
        if (c == '/') c = '\\';
    if (text.size() >= 2 && text[1] == ':') text[0] = UpperDrive(text[0]);
    while (text.size() > 3 && text.back() == '\\') text.pop_back();
    // On Windows "C:" alone means the drive's current folder, so it becomes the root "C:\".
    if (text.size() == 2 && text[1] == ':') text += '\\';
    return text;
}

}  // namespace

TDirectoryListBox::TDirectoryListBox(TControl* parent, std::string name, FileSystem& files)
    : TListBox(parent, std::move(name)), files_(files)
{}

bool TDirectoryListBox::SetDirectory(std::string_view path)
{
    const std::string target = Normalised(path);
    if (target.empty() || !files_.DirectoryExists(target)) return false;
    // Compared before directory_ is overwritten. The rows are refilled even for the same folder;
    // only OnChange depends on this.
    const bool changed = target != directory_;
    directory_ = target;
    Fill();
    if (drive_ && directory_.size() >= 2 && directory_[1] == ':') drive_->ShowDrive(directory_[0]);
    // Fired last, so a handler finds the rows and the drive box already in step.
    if (changed) Fire(OnChange, *this);
    return true;
}

// Rows: the root, each folder of the path, then the folders in the current directory.
// Each row keeps its depth below the root.
void TDirectoryListBox::Fill()
{
    ClearItems();
    const std::size_t rootEnd = directory_.find('\\');
    // For "C:\a\b" the rows are "C:\" at depth 0, "a" at 1 and "b" at 2, which is the current row;
    // the subfolders follow at depth 3.
    const std::string root = directory_.substr(0, rootEnd == std::string::npos ? directory_.size() : rootEnd + 1);
    int depth = 0;
    AddItem(root, depth);
    for (std::size_t at = root.size(); at < directory_.size();) {
        std::size_t end = directory_.find('\\', at);
        if (end == std::string::npos) end = directory_.size();
        AddItem(directory_.substr(at, end - at), ++depth);
        at = end + 1;
    }
    // Taken before the subfolders are added: RowPath tells path rows from subfolder rows by it.
    current_row_ = ItemCount() - 1;
    for (const std::string& folder : files_.Subdirectories(directory_)) AddItem(folder, depth + 1);
    SetItemIndex(current_row_);
}

std::string TDirectoryListBox::RowPath(int index) const
{
    if (index < 0 || index >= ItemCount()) return {};
    if (index > current_row_) {
        return JoinPath(directory_, Item(index));
    }
    // A row of the path: the directory cut after that row's folder.
    std::string path = Item(0);
    for (int row = 1; row <= index; ++row) {
        path = JoinPath(path, Item(row));
    }
    return path;
}

void TDirectoryListBox::HandleDoubleClick()
{
    if (ItemIndex() >= 0) SetDirectory(RowPath(ItemIndex()));
    TListBox::HandleDoubleClick();
}

bool TDirectoryListBox::DefaultKeyDown(TKey key, TShiftState shift)
{
    if (key == vk::Return && shift == ssNone && ItemIndex() >= 0) {
        SetDirectory(RowPath(ItemIndex()));
        return true;
    }
    return TListBox::DefaultKeyDown(key, shift);
}

TDriveComboBox::TDriveComboBox(TControl* parent, std::string name, FileSystem& files)
    : TComboBox(parent, std::move(name))
{
    SetStyle(TComboBoxStyle::DropDownList);
    // The row shows "c:" while its data keeps the upper-case letter that ShowDrive looks up.
    for (char letter : files.Drives()) AddItem(std::string(1, static_cast<char>(letter - 'A' + 'a')) + ":", letter);
    ShowDrive('C');
}

void TDriveComboBox::ShowDrive(char letter)
{
    const int row = IndexOfData(UpperDrive(letter));
    // A drive not in the list leaves both the shown row and drive_ as they were.
    if (row < 0) return;
    drive_ = UpperDrive(letter);
    TComboBox::SetItemIndex(row);
}

void TDriveComboBox::SetDirList(TDirectoryListBox* list)
{
    if (dir_list_) dir_list_->drive_ = nullptr;
    dir_list_ = list;
    if (!list) return;
    list->drive_ = this;
    // A list without a folder opens on this box's drive; one that already has a folder moves the
    // box instead.
    if (list->Directory().empty())
        list->SetDirectory(DriveRoot(drive_));
    else
        ShowDrive(list->Directory()[0]);
}

void TDriveComboBox::HandlePick(int index)
{
    if (index >= 0 && index < ItemCount()) {
        const char before = drive_;
        drive_ = static_cast<char>(ItemData(index));
        // A drive without a medium keeps the list where it was, as the system refuses it.
        if (drive_ != before && dir_list_ && !dir_list_->SetDirectory(DriveRoot(drive_))) {
            // The refused SetDirectory changed nothing, so the old letter and its row keep the box
            // and the list in agreement.
            drive_ = before;
            index = IndexOfData(before);
        }
    }
    TComboBox::HandlePick(index);
}

}  // namespace tarvolino
