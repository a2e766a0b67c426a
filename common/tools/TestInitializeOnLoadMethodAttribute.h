#pragma once

namespace Tolvex::Common::Tools {

// Marks a static self-check meant to run when the editor loads. Nothing in the program calls the marked methods;
// tests call them directly. It has no engine hook of its own.
struct TestInitializeOnLoadMethodAttribute {};

} // namespace Tolvex::Common::Tools
