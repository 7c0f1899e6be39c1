#pragma once
// What a unit template tells before it is instantiated.
struct UnitTemplateData {
    // Clearance radius that placement keeps free of other units.
    float size = 0.5f;
};
