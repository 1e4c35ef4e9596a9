// One DDEML instance with a handler object. DDEML's callback carries no context, so
// each live instance occupies one of a fixed set of callback slots.
#pragma once

#include <windows.h>
#include <ddeml.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tarvolino {

class DdemlInstance {
public:
    // Arguments of the DDEML callback, without the two words no transaction we use needs.
    struct Transaction {
        UINT type;
        UINT format;
        HCONV conversation;
        HSZ hsz1;
        HSZ hsz2;
        HDDEDATA data;
    };
    using Handler = std::function<HDDEDATA(const Transaction&)>;

    // nullptr when DDEML refuses or every slot is taken; error says which.
    static std::unique_ptr<DdemlInstance> Create(DWORD flags, Handler handler, std::string* error);
    ~DdemlInstance();
    DdemlInstance(const DdemlInstance&) = delete;
    DdemlInstance& operator=(const DdemlInstance&) = delete;

    DWORD id() const { return id_; }
    std::string LastErrorText() const;

    // String handles of this instance (code page 1252 texts).
    HSZ CreateString(std::string_view text) const;
    void FreeString(HSZ hsz) const;
    std::string QueryString(HSZ hsz) const;

    // The bytes of a data handle up to the first zero byte.
    static std::string DataText(HDDEDATA data);

private:
    DdemlInstance(int slot) : slot_(slot) {}
    int slot_;
    DWORD id_ = 0;
};

// A string handle freed with its instance's owner.
class DdeString {
public:
    DdeString(const DdemlInstance& instance, std::string_view text)
        : instance_(instance), hsz_(instance.CreateString(text))
    {}
    ~DdeString() { instance_.FreeString(hsz_); }
    DdeString(const DdeString&) = delete;
    DdeString& operator=(const DdeString&) = delete;
    HSZ get() const { return hsz_; }

private:
    const DdemlInstance& instance_;
    HSZ hsz_;
};

std::string DdeErrorText(UINT code);

}  // namespace tarvolino
