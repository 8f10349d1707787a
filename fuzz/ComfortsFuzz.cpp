// The comforts file, read at start-up: whatever it holds, the comforts that
// come out are ones the comforts page and the paddle can use, and what the
// game writes of them reads back the same.
#include "FuzzCommon.h"
#include "app/Comforts.h"
#include "app/Globals.h"
#include "app/PlayerFiles.h"

namespace {

void CheckComforts(const Comforts& c)
{
  FUZZ_CHECK(c.mouseSensitivity >= MinSensitivity && c.mouseSensitivity <= MaxSensitivity);
  FUZZ_CHECK((c.mouseSensitivity - MinSensitivity) % SensitivityStep == 0);
  FUZZ_CHECK(c.windowScale >= 0 && c.windowScale <= MaxWindowScaleChoice);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const std::string folder = FuzzFolder();
  WriteFuzzFile(ComfortsFilePath(), data, size);
  LoadComforts();
  const Comforts loaded = CurrentComforts();
  CheckComforts(loaded);

  // Writing them and reading them again changes nothing.
  const std::string text = EncodeComforts(loaded);
  Comforts again;
  std::string why;
  FUZZ_CHECK(DecodeComforts(text.data(), text.size(), again, why));
  FUZZ_CHECK(again.mouseSensitivity == loaded.mouseSensitivity && again.windowScale == loaded.windowScale &&
             again.muted == loaded.muted);

  // The decoder alone, on the bytes as they came.
  Comforts decoded;
  if (DecodeComforts(reinterpret_cast<const char*>(data), size, decoded, why)) CheckComforts(decoded);
  return 0;
}
