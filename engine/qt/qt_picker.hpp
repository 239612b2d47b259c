// Drawing of the ready-made picker wheel and spinner controls.
#pragma once

#include <QPainter>

#include "engine/core/picker.hpp"
#include "engine/core/spinner.hpp"
#include "engine/qt/fonts.hpp"

namespace eng::qt {

// Both draw into the object's local coordinates (the painter is already there).
void drawPicker(QPainter& p, const PickerWheel& wheel, const FontRegistry& fonts);
void drawSpinner(QPainter& p, const Spinner& spinner);

}  // namespace eng::qt
