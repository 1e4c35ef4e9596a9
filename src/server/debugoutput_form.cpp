/*
 * Lays out the debug window with one text field over its whole client area, and gives that field
 * the focus on each show.
 */
#include "server/debugoutput_form.h"

namespace tarvolino {

TDebugoutputForm::TDebugoutputForm() : TForm("DebugoutputForm")
{
    SetCaption("Debug");
    SetClientSize(400, 300);
    SetBounds(0, 0, 408, 327);
    Editor.SetBounds(0, 0, 400, 300);
    Editor.SetScrollBars(TScrollStyle::Both);
    TFont font = Editor.Font();
    font.name = "Arial";
    font.color = clBlack;
    Editor.SetFont(font);
    OnShow = [this](TComponent&) { Editor.SetFocus(); };
}

}  // namespace tarvolino
