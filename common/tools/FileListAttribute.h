#pragma once

#include <string>
#include <vector>

namespace Tolvex::Common::Tools {

// Inspector marker: offer a list of files below a root folder for a string field. Read only by editor tooling; has
// no run-time effect.
struct FileListAttribute {
    std::string RootPath = "Assets/";
    bool UseRelativePath = true;
    std::vector<std::string> ExtensionNames;
    int MaxResults = 100;
};

} // namespace Tolvex::Common::Tools
