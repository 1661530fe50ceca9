// The look at a sound file's header: any bytes give a verdict, never a read out of bounds.
#include <cstdint>
#include <string>

#include "engine/assets/SoundFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  (void)eng::soundBytesProblem(bytes, true);
  (void)eng::soundBytesProblem(bytes, false);
  return 0;
}
