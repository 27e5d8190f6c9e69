/*
 * Palettes for theme tests and two pixel measures: a contrast ratio built from relative luminance,
 * and a test that an image is painted in one colour. `ApplicationPalette` replaces the application
 * palette for as long as it lives and restores the saved one when it ends.
 */
#include "support/qt/Palettes.hpp"

#include <QApplication>
#include <QImage>

#include <cmath>
#include <cstdlib>

namespace dorvale::test {

namespace {

// The relative luminance of an sRGB colour.
double luminance(const QColor& color) {
    const auto linear = [](double channel) {
        // Undoes the sRGB curve for one channel: linear below 0.03928, a 2.4 power above it.
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) +
           0.0722 * linear(color.blueF());
}

} // namespace

// Only the roles set here change; every other role keeps its default.
QPalette darkPalette() {
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x24, 0x24, 0x28));
    palette.setColor(QPalette::Base, QColor(0x30, 0x30, 0x36));
    palette.setColor(QPalette::AlternateBase, QColor(0x36, 0x36, 0x3C));
    palette.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xF0));
    palette.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xF0));
    palette.setColor(QPalette::Button, QColor(0x3A, 0x3A, 0x40));
    palette.setColor(QPalette::ButtonText, QColor(0xEE, 0xEE, 0xF0));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x88));
    return palette;
}

QPalette lightPalette() {
    // The two-colour constructor derives all the other roles from the button and window colours.
    return {QColor(0xef, 0xef, 0xef), QColor(0xf6, 0xf5, 0xf4)};
}

ApplicationPalette::ApplicationPalette(const QPalette& palette)
    : m_before(QApplication::palette()) {
    QApplication::setPalette(palette);
}

ApplicationPalette::~ApplicationPalette() {
    QApplication::setPalette(m_before);
}

double contrastRatio(const QColor& a, const QColor& b) {
    const double first = luminance(a) + 0.05;
    const double second = luminance(b) + 0.05;
    // Divides the larger value by the smaller, so argument order does not matter: black against
    // white gives 1.05 / 0.05 = 21.
    return first > second ? first / second : second / first;
}

bool drawnIn(const QImage& image, const QColor& color) {
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    // Each channel may be off by up to 4 of 255, and pixels less than half opaque are skipped.
    constexpr int leeway = 4;
    int covered = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            const QColor pixel = pixels.pixelColor(x, y);
            if (pixel.alpha() < 128) {
                continue;
            }
            ++covered;
            if (std::abs(pixel.red() - color.red()) > leeway ||
                std::abs(pixel.green() - color.green()) > leeway ||
                std::abs(pixel.blue() - color.blue()) > leeway) {
                return false;
            }
        }
    }
    // A blank or fully transparent image gives false.
    return covered > 0;
}

} // namespace dorvale::test
