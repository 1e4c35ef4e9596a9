// The conversion engine: up to ten sessions, each holding a text in which it finds one
// amount after the other and has each change confirmed.
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>

#include "core/confirmation.h"
#include "core/planned_change.h"
#include "core/recognizer.h"
#include "core/token_buffer.h"

namespace tarvolino {

struct TSettings;

enum class TEngineMessage { Exclamation, Warning };

// What the engine needs of the program around it. Every member must be set.
struct TEngineServices {
    std::function<const TSettings&()> Settings;  // the active configuration
    std::function<void()> ProcessMessages;       // dispatch pending window messages
    std::function<void(TEngineMessage, const std::string& text)> ShowMessage;
    // Yes/No/Cancel question with No as default; returns IdYes, IdNo or IdCancel.
    std::function<int(const std::string& text)> AskYesNoCancel;
    std::function<void()> CloseHelp;
    // Told of a fault inside a confirmation, after which the change is declined; without
    // it the fault goes on to the caller.
    std::function<void(std::exception_ptr)> ReportFault{};
};

struct TSession {
    std::uint16_t NextWord = 0;
    std::string ClientName;
    TTokenBuffer Words;
    TGeplanteAenderung Change;
    std::uint64_t Generation = 0;  // bumped by every transfer
    // Words before this one belong to an amount found already: no symbol of a later one.
    std::uint16_t FirstCandidateWord = 0;
};

struct TFoundChange {
    int Found = 0;
    std::uint16_t Start = 0;
    std::uint16_t End = 0;
    TCurrencyId Currency = currency::UNDEF;
    Decimal Value;
    std::uint16_t Word = 0;  // index of the number's word in the session's word table
};

// Stopped: the user stopped the run of the session.
enum class TConfirmStatus { Declined, Accepted, Stopped };

struct TConfirmResult {
    TConfirmStatus Status = TConfirmStatus::Declined;
    TReplacement Pieces;
};

class TConversionEngine {
public:
    static constexpr int SessionCount = 10;
    static constexpr std::size_t MaxExaminedWordLength = 62;

    TConversionEngine(TEngineServices services, IConfirmation& dialog);

    std::int32_t InitEngine();
    bool SessionIsValid(std::int32_t handle, int session) const;
    int OpenSession(std::int32_t handle, std::string_view client_name, bool show_dialog);
    // False when the text was refused (invalid session, or longer than 65535 characters:
    // then the session holds no text and finds nothing until the next transfer).
    bool TransferText(std::int32_t handle, int session, std::string_view text);
    TFoundChange FindNextChange(std::int32_t handle, int session);
    // The next search begins at this word; the words before it still serve as symbols of
    // the numbers after them. For callers that hand over overlapping pieces of one text.
    void SkipWords(std::int32_t handle, int session, std::size_t count);
    TConfirmResult ConfirmChange(std::int32_t handle, int session, bool show_dialog);
    void CloseSession(std::int32_t handle, int session);
    // Asks before ending open sessions; true (help closed, dialog hidden) to go on.
    bool ConfirmQuit();
    // The end without the question (the program is told to end from outside).
    void PrepareQuit();

    // The session's change, for callers that show it (nullptr for no open session).
    const TGeplanteAenderung* Change(int session) const;
    // The session's text and word table (nullptr for no open session).
    const TTokenBuffer* Words(int session) const;
    std::int32_t Handle() const noexcept { return handle_; }

private:
    std::shared_ptr<TSession> Validated(std::int32_t handle, int session, bool silent) const;
    bool StillOpen(int session, const std::shared_ptr<TSession>& s) const;
    bool ExamineToken(TSession& session, std::size_t index);
    void Message(TEngineMessage kind, std::string_view key) const;

    TEngineServices services_;
    IConfirmation& dialog_;
    std::int32_t handle_ = 0;
    std::mt19937 random_;
    // Shared so that an operation running a nested message loop keeps its session alive
    // when the session is closed meanwhile.
    std::array<std::shared_ptr<TSession>, SessionCount> slots_;
    TRecognizer recognizer_;
};

}  // namespace tarvolino
