// Presses keys through the system's input queue, as a person at the keyboard would:
// each argument is a virtual key code in hex; all go down in order, then up in reverse.
#include <windows.h>

#include <cstdlib>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<INPUT> keys;
    for (int i = 1; i < argc; ++i) {
        INPUT key{};
        key.type = INPUT_KEYBOARD;
        key.ki.wVk = static_cast<WORD>(std::strtoul(argv[i], nullptr, 16));
        keys.push_back(key);
    }
    for (int i = argc - 1; i >= 1; --i) {
        INPUT key = keys[static_cast<std::size_t>(i - 1)];
        key.ki.dwFlags = KEYEVENTF_KEYUP;
        keys.push_back(key);
    }
    if (keys.empty()) return 2;
    return SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT)) == keys.size() ? 0 : 1;
}
