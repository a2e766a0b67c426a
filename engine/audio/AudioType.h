#pragma once

namespace Engine {

// The decoder a clip download asks for; Unknown leaves it to the data. The decoder recognises every format it
// reads from the data itself, so the type is a hint.
enum class AudioType { Unknown = 0, OggVorbis = 1, Wav = 2, Mpeg = 3 };

} // namespace Engine
