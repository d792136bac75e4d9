// The catalogue's images, folder by folder, in the order the game lists them (the default
// first). Every design is drawn by our own code from simple shapes.
#pragma once

#include <string>
#include <vector>

#include "SkinCanvas.h"

struct SkinDesign {
    std::string name;  // the image's name inside its folder
    int width = 256;
    int height = 256;
    SkinDesignFn draw;
};

// Geometric designs for every face of the cube; "Default" first.
std::vector<SkinDesign> PatternDesigns();
// Drawn faces for the cube's front; the image's first texel colours the other sides.
std::vector<SkinDesign> FaceDesigns();
// Square flags with three-letter names (older saves know flags by the bare name).
std::vector<SkinDesign> FlagDesigns();
// Strips for the jump arc: repeating along x, so they tile; "00" first.
std::vector<SkinDesign> PoleDesigns();
