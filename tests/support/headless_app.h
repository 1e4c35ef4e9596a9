// A headless application for tests: the message loop with its test clock, the
// application object on it, and the scripted user.
#pragma once

#include "platform/headless/headless_message_loop.h"
#include "ui/application.h"
#include "ui/form.h"

#include <functional>
#include <string>

namespace tarvolino::testing {

class HeadlessApp {
public:
    HeadlessApp() : app(loop) {}

    HeadlessMessageLoop loop;
    TApplication app;

    void Advance(Milliseconds by) { loop.Advance(by); }

    // The next time the program waits for the user, runs `action`.
    void WhenIdle(std::function<void()> action) { loop.WhenIdle(std::move(action)); }

    // The next time the program waits for the user, the innermost modal form must be the
    // one named; `action` then acts on it. Any other form waiting fails the test.
    void WhenModal(std::string form_name, std::function<void(TForm&)> action)
    {
        loop.WhenIdle([form_name = std::move(form_name), action = std::move(action)] {
            TForm* form = Application().ModalForm();
            if (!form || form->Name() != form_name)
                throw WaitWithoutInput("Expected the modal form " + form_name + " to wait for the user, but " +
                                       (form ? "the modal form " + form->Name() : std::string("no modal form")) +
                                       " is waiting");
            action(*form);
        });
    }

    // The next time the program waits for the user, the named form must be on screen
    // (a modeless window the program waits in, like a dialog that waits for an answer);
    // `action` then acts on it.
    void WhenVisible(std::string form_name, std::function<void(TForm&)> action)
    {
        loop.WhenIdle([form_name = std::move(form_name), action = std::move(action)] {
            TForm* form = Application().FindForm(form_name);
            if (!form || !form->Visible())
                throw WaitWithoutInput("Expected the form " + form_name + " on screen while the program waits, but " +
                                       (form ? "it is hidden" : std::string("no form has that name")));
            action(*form);
        });
    }
};

}  // namespace tarvolino::testing
