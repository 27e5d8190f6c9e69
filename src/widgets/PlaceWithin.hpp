#pragma once

class QRect;
class QSize;
class QWidget;

namespace dorvale {

/// Places top-level `window` where its frame covers `wanted` (the frame adds `frame` to the
/// window's size), made smaller where `room` (a screen's free area) is smaller, though never
/// below its minimum, and moved as little as it takes to lie wholly inside `room`.
void placeWithin(QWidget& window, const QSize& frame, const QRect& wanted, const QRect& room);

} // namespace dorvale
