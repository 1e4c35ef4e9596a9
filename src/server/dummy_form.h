// The program's main window: invisible, without controls, never shown.
#pragma once

#include "ui/form.h"

namespace tarvolino {

class TDummyForm : public TForm {
public:
    TDummyForm() : TForm("DummyForm") { SetCaption("DummyForm"); }
};

}  // namespace tarvolino
