// How the conversion engine reaches the confirmation dialog without knowing a window.
#pragma once

#include <string_view>

#include "core/planned_change.h"

namespace tarvolino {

// Whether the user stopped the run of the session: then every further change is refused.
enum class TStoppzustand { Keiner, Abgebrochen };
// The user's answer to the question shown.
enum class TAntwort { Keine, Ja, Nein, Abbrechen };

class IConfirmation {
public:
    virtual ~IConfirmation() = default;

    // A session opens: the dialog runs without asking and nothing is stopped, hints and
    // buttons are adjusted;
    // with show the window is shown with the focus on Abbrechen.
    virtual void PrepareForSession(bool show) = 0;
    // Shows one change and, with warten, waits for the answer. True when accepted.
    // The change must stay valid for the whole call.
    virtual bool AenderungAnzeigen(const TGeplanteAenderung& aenderung, bool warten, std::string_view klient) = 0;
    // The pieces computed for the change shown last.
    virtual TReplacement Ausgabe() const = 0;
    virtual TStoppzustand Stoppzustand() const = 0;
    // A wait for the user's answer (of a change or a formula) is pending.
    virtual bool IsWaiting() const = 0;
    virtual bool IsVisible() const = 0;
    virtual void Hide() = 0;
};

}  // namespace tarvolino
