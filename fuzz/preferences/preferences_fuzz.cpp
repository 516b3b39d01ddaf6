// Any preferences.json: read (a damaged file or entry is passed over with a warning), and a value set
// afterwards survives a save and a fresh read, whatever else the file held; never a crash or a leak.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/system/data_folder.h"
#include "engine/system/preferences.h"
#include "fuzz/support/fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::Preferences;
    fuzz_support::SetUpProcess();
    fuzz_support::ResetForInput();
    fuzz_support::WriteFile(engine::DataFolder::Dir() / Preferences::kFileName,
                            std::string(reinterpret_cast<const char*>(data), size));
    const bool had = Preferences::HasKey("DPS");
    const float before = Preferences::GetFloat("DPS", -1);
    if (!had && before != -1) std::abort();  // a missing key gives the fallback
    Preferences::GetFloat("volume");
    Preferences::SetFloat("DPS", 12.5f);
    Preferences::SetFloat("fuzz", std::nanf(""));
    if (!Preferences::Save()) std::abort();  // a regular file in a folder of our own

    Preferences::ResetForTests();
    if (Preferences::GetFloat("DPS") != 12.5f || !std::isnan(Preferences::GetFloat("fuzz"))) std::abort();
    return 0;
}
