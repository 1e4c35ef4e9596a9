// The system help viewer with the program's help file.
#pragma once

#include <string_view>

namespace tarvolino {

class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    // Opens the help file at its contents and index.
    virtual bool ShowContents(std::string_view helpFile) = 0;
    // Opens the help file at the topic with this context number.
    virtual bool ShowTopic(std::string_view helpFile, long topic) = 0;
    // Closes the viewer if it shows this help file for the program.
    virtual bool Quit(std::string_view helpFile) = 0;
    // The language of the translation in use, as the translation file names it: its pages
    // are opened where they exist, the German ones otherwise.
    virtual void SetLanguage(std::string_view language) = 0;
};

}  // namespace tarvolino
