// Pictures: a PNG, scaled down proportionally to the frame.
#include "platform/qt/Widget.h"

#include <QBuffer>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>

namespace ui {

namespace {

// The picture as read, shown scaled down to the frame at whatever size the frame takes on its form.
class ImageWidget : public QLabel {
public:
    using QLabel::QLabel;
    void SetOriginal(const QPixmap& pixmap)
    {
        original_ = pixmap;
        Fit();
    }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QLabel::resizeEvent(e);
        if (!original_.isNull())
            Fit();
    }

private:
    void Fit()
    {
        if (original_.width() > width() || original_.height() > height())
            setPixmap(original_.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        else
            setPixmap(original_);
    }
    QPixmap original_;
};

} // namespace

Image::Image(Control& parent, std::string name, Rect bounds)
    : Control(std::move(name), Place(new ImageWidget(ParentWidget(parent)), bounds))
{
    As<QLabel>(*this)->setAlignment(Qt::AlignCenter);
}
void Image::SetPicture(const unsigned char* data, std::size_t size)
{
    // Qt's own PNG reader, named: left to guess the format, Qt would first load and ask every image plugin
    // installed, at start-up.
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "png");
    reader.setAutoDetectImageFormat(false);
    As<ImageWidget>(*this)->SetOriginal(QPixmap::fromImage(reader.read()));
}
bool Image::HasPicture() const { return !As<QLabel>(*this)->pixmap().isNull(); }

} // namespace ui
