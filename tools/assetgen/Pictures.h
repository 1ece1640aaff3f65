#pragma once
// Placeholder pictures: a flat colour from the name's hash, a 2-pixel darker border and the
// name written on it. A table of special cases gives the pictures whose notes need
// transparency (windows, rings, overlays, hidden hit areas) their own shapes.

#include <string>
#include <string_view>

#include "engine/render/Font.h"
#include "engine/render/Image.h"

namespace assetgen {

// Paints the placeholder for the picture `name` of exactly `width` × `height` pixels.
// `font` may be null (no labels then).
eng::Image paintPicture(std::string_view name, int width, int height, const eng::Font* font);

}  // namespace assetgen
