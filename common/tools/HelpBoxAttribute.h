#pragma once

#include "common/tools/HelpBoxMessageType.h"

#include <string>
#include <utility>

namespace Tolvex::Common::Tools {

// Inspector marker: show a help box with a text above the marked field. Read only by editor tooling; has no
// run-time effect.
class HelpBoxAttribute {
public:
    HelpBoxAttribute(std::string text, HelpBoxMessageType messageType)
        : _text(std::move(text)), _messageType(messageType) {}
    const std::string& Text() const { return _text; }
    HelpBoxMessageType MessageType() const { return _messageType; }

private:
    std::string _text;
    HelpBoxMessageType _messageType;
};

} // namespace Tolvex::Common::Tools
