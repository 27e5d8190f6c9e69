#pragma once

#include <QColor>
#include <QPalette>

class QImage;

namespace dorvale::test {

/// A desktop palette with light text on dark windows, as a dark theme gives.
[[nodiscard]] QPalette darkPalette();
/// A desktop palette with dark text on light windows.
[[nodiscard]] QPalette lightPalette();

/// The application's palette set to `palette` for as long as this lives, as a desktop that
/// switches its theme sets it.
class ApplicationPalette {
public:
    explicit ApplicationPalette(const QPalette& palette);
    ~ApplicationPalette();
    ApplicationPalette(const ApplicationPalette&) = delete;
    ApplicationPalette& operator=(const ApplicationPalette&) = delete;

private:
    QPalette m_before;
};

/// How far apart two opaque colours stand for the eye: the ratio of their relative
/// luminances, each plus 0.05, from 1 (the same) to 21 (black and white).
[[nodiscard]] double contrastRatio(const QColor& a, const QColor& b);

/// Whether every pixel of `image` that is at least half covered is `color`, give or take the
/// precision that premultiplied alpha costs the edges, and some pixel is.
[[nodiscard]] bool drawnIn(const QImage& image, const QColor& color);

} // namespace dorvale::test
