#pragma once
// What the numbers stored under "Mode" and "VerifyMode" mean: what a run does with an output
// name that exists, and what the existing-file dialog's answer does with it. The two share the
// value 1 for different things.

namespace velmara {

// "Mode": an existing output is numbered past (0, and any value but 1 and 2), the existing-file
// dialog asks (1), or the output overwrites it (2).
enum class CollisionMode { kNumber = 0, kAsk = 1, kOverwrite = 2 };

constexpr CollisionMode CollisionModeOf(int stored) {
    return stored == 1   ? CollisionMode::kAsk
           : stored == 2 ? CollisionMode::kOverwrite
                         : CollisionMode::kNumber;
}

// "VerifyMode", the dialog's answer: number past the name (0), write under the name with a new
// extension (1, and any value but 0 and 2), or overwrite (2).
enum class ExistingFileAction { kNumber = 0, kNewExtension = 1, kOverwrite = 2 };

constexpr ExistingFileAction ExistingFileActionOf(int stored) {
    return stored == 0   ? ExistingFileAction::kNumber
           : stored == 2 ? ExistingFileAction::kOverwrite
                         : ExistingFileAction::kNewExtension;
}

// The value stored for either.
template <typename Choice>
constexpr int StoredValue(Choice choice) {
    return static_cast<int>(choice);
}

}  // namespace velmara
