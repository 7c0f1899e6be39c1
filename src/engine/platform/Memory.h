#pragma once
// Process memory housekeeping.
namespace eng {

class Memory {
public:
    // Hands memory the allocator holds but no longer uses back to the system (after a scene
    // change has freed the old scene). Does nothing where the allocator cannot.
    static void ReleaseFreeMemory();
};

} // namespace eng
