/*
 * Connects DDEML's context-free callback to handler objects. A table of handlers is matched by a
 * table of callback functions generated at compile time, one per slot, each knowing its own index.
 * Create claims a free slot and registers that slot's callback; from then on a transaction runs
 * through SlotCallback and Dispatch to the handler. The destructor ends the DDEML instance and
 * releases the slot. The remaining methods wrap string and data handles and turn error codes into
 * text.
 */
#include "platform/win32/ddeml_instance.h"

#include "platform/win32/boundary_exceptions.h"

#include <array>
#include <cstdio>
#include <utility>
#include <vector>

namespace tarvolino {
namespace {

// Upper limit of DdemlInstance objects alive at once in the process.
constexpr int kSlots = 16;

std::array<DdemlInstance::Handler, kSlots>& Slots()
{
    static std::array<DdemlInstance::Handler, kSlots> slots;
    return slots;
}

// The system calls in here: nothing may throw across it. A failed handler answers as
// if the transaction had not been processed.
HDDEDATA Dispatch(int slot, UINT type, UINT format, HCONV conv, HSZ hsz1, HSZ hsz2, HDDEDATA data)
{
    // The handler runs from its slot, not from a copy, so its instance has to stay alive until the
    // call returns.
    const DdemlInstance::Handler& handler = Slots()[slot];
    if (!handler) return nullptr;
    try {
        return handler({type, format, conv, hsz1, hsz2, data});
    } catch (...) {
        ReportBoundaryException();
        // These three types expect a DDE_F flag as the answer; for the others a null handle means
        // no data or a refusal.
        return (type == XTYP_POKE || type == XTYP_EXECUTE || type == XTYP_ADVDATA)
                   ? reinterpret_cast<HDDEDATA>(DDE_FNOTPROCESSED)
                   : nullptr;
    }
}

// Every N yields a separate function with its own address, which is what tells the slots apart.
template <int N>
HDDEDATA CALLBACK SlotCallback(UINT type, UINT format, HCONV conv, HSZ hsz1, HSZ hsz2, HDDEDATA data, ULONG_PTR,
                               ULONG_PTR)
{
    return Dispatch(N, type, format, conv, hsz1, hsz2, data);
}

template <int... N>
constexpr std::array<PFNCALLBACK, kSlots> MakeCallbacks(std::integer_sequence<int, N...>)
{
    return {&SlotCallback<N>...};
}
constexpr std::array<PFNCALLBACK, kSlots> kCallbacks = MakeCallbacks(std::make_integer_sequence<int, kSlots>());

}  // namespace

std::string DdeErrorText(UINT code)
{
    const char* name = nullptr;
    switch (code) {
    case DMLERR_NO_ERROR:
        name = "no error";
        break;
    case DMLERR_ADVACKTIMEOUT:
        name = "advise start or stop timed out";
        break;
    case DMLERR_BUSY:
        name = "server busy";
        break;
    case DMLERR_DATAACKTIMEOUT:
        name = "request timed out";
        break;
    case DMLERR_DLL_NOT_INITIALIZED:
        name = "DDEML not initialised";
        break;
    case DMLERR_EXECACKTIMEOUT:
        name = "execute timed out";
        break;
    case DMLERR_INVALIDPARAMETER:
        name = "invalid parameter";
        break;
    case DMLERR_NO_CONV_ESTABLISHED:
        name = "no server answered";
        break;
    case DMLERR_NOTPROCESSED:
        name = "not processed by the server";
        break;
    case DMLERR_POKEACKTIMEOUT:
        name = "poke timed out";
        break;
    case DMLERR_POSTMSG_FAILED:
        name = "message could not be posted";
        break;
    case DMLERR_REENTRANCY:
        name = "transaction started inside a DDE callback";
        break;
    case DMLERR_SERVER_DIED:
        name = "server ended the conversation";
        break;
    case DMLERR_SYS_ERROR:
        name = "system error";
        break;
    case DMLERR_UNADVACKTIMEOUT:
        name = "advise stop timed out";
        break;
    case DMLERR_UNFOUND_QUEUE_ID:
        name = "unknown transaction";
        break;
    default:
        name = "unknown error";
        break;
    }
    char code_text[16];
    // DMLERR_BUSY, for example, comes out as "DDE error 0x4001 (server busy)".
    std::snprintf(code_text, sizeof code_text, "0x%04X", code);
    return std::string("DDE error ") + code_text + " (" + name + ")";
}

std::unique_ptr<DdemlInstance> DdemlInstance::Create(DWORD flags, Handler handler, std::string* error)
{
    auto& slots = Slots();
    // A slot counts as free while its handler is empty.
    int slot = 0;
    while (slot < kSlots && slots[slot]) ++slot;
    if (slot == kSlots) {
        if (error) *error = "too many DDE instances in this program";
        return nullptr;
    }
    std::unique_ptr<DdemlInstance> instance(new DdemlInstance(slot));
    // The handler goes in before DDEML learns of the callback, so that the first call already
    // finds it.
    slots[slot] = std::move(handler);
    UINT rc = DdeInitializeA(&instance->id_, kCallbacks[slot], flags, 0);
    if (rc != DMLERR_NO_ERROR) {
        // An id of 0 tells the destructor that there is nothing to uninitialise.
        instance->id_ = 0;
        if (error) *error = DdeErrorText(rc);
        return nullptr;  // the destructor frees the slot
    }
    return instance;
}

DdemlInstance::~DdemlInstance()
{
    // DDEML is shut down first: callbacks made during the call still reach the handler, and the
    // slot cannot be reused before the old instance is gone.
    if (id_ != 0) DdeUninitialize(id_);
    Slots()[slot_] = nullptr;
}

std::string DdemlInstance::LastErrorText() const
{
    // Reading the code also resets it in DDEML, so a second call without a new failure reports no
    // error.
    return DdeErrorText(DdeGetLastError(id_));
}

HSZ DdemlInstance::CreateString(std::string_view text) const
{
    // A string_view need not end in a zero byte, which the system call requires.
    std::string z(text);
    return DdeCreateStringHandleA(id_, z.c_str(), CP_WINANSI);
}

void DdemlInstance::FreeString(HSZ hsz) const
{
    if (hsz != nullptr) DdeFreeStringHandle(id_, hsz);
}

std::string DdemlInstance::QueryString(HSZ hsz) const
{
    if (hsz == nullptr) return {};
    // The first call only measures, without the terminator: "abc" gives 3 and needs a buffer of 4.
    DWORD length = DdeQueryStringA(id_, hsz, nullptr, 0, CP_WINANSI);
    std::vector<char> buffer(length + 1);
    DdeQueryStringA(id_, hsz, buffer.data(), length + 1, CP_WINANSI);
    return std::string(buffer.data());
}

std::string DdemlInstance::DataText(HDDEDATA data)
{
    if (data == nullptr) return {};
    DWORD size = DdeGetData(data, nullptr, 0, 0);
    std::string bytes(size, '\0');
    if (size > 0) DdeGetData(data, reinterpret_cast<LPBYTE>(bytes.data()), size, 0);
    // Text usually arrives with its terminator counted in the size, so "abc" with size 4 is cut
    // back to 3. The data handle is not freed here.
    std::size_t end = bytes.find('\0');
    if (end != std::string::npos) bytes.resize(end);
    return bytes;
}

}  // namespace tarvolino
