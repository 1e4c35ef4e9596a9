/*
 * Passes every message box request on to the service object the caller supplies, unchanged.
 */
#include "i18n/message_box.h"

namespace tarvolino {

int ShowMessageBox(MessageBoxService& boxes, WindowHandle owner, std::string_view text, std::string_view caption,
                   unsigned flags)
{
    return boxes.Show(owner, text, caption, flags);
}

}  // namespace tarvolino
