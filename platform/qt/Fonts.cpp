#include "platform/qt/Fonts.h"

#include "platform/qt/Native.h"

#include <string_view>

namespace ui {

namespace {

// The metric-compatible fonts of Debian's fonts-liberation: Liberation Sans has Arial's widths, Liberation Sans
// Narrow those of Arial Narrow; MS Sans Serif, a bitmap font close to Arial at the forms' sizes, takes Liberation
// Sans as well.
struct Installed {
    std::u16string_view Windows;
    const char16_t* Family;
};
constexpr Installed InstalledFonts[] = {
    {u"MS Sans Serif", u"Liberation Sans"},
    {u"Arial", u"Liberation Sans"},
    {u"Arial Narrow", u"Liberation Sans Narrow"},
};

QString InstalledFamily(const String& family)
{
    for (const Installed& font : InstalledFonts)
        if (font.Windows == family)
            return QString::fromUtf16(font.Family);
    return ToQt(family);
}

} // namespace

QFont ToQFont(const Font& font)
{
    QFont f(InstalledFamily(font.Family));
    f.setPixelSize(font.PixelHeight);
    f.setBold(font.Bold);
    f.setItalic(font.Italic);
    return f;
}

} // namespace ui
