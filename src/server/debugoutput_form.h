// The debug window: one text field; nothing in the program writes to it.
#pragma once

#include "ui/edits.h"
#include "ui/form.h"

namespace tarvolino {

class TDebugoutputForm : public TForm {
public:
    TDebugoutputForm();

    TMemo& Editor = Add<TMemo>("Editor");
};

}  // namespace tarvolino
