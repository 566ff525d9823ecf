// Renders SVG pictures to PNG files at the size each SVG declares, on a transparent
// background: render_svg in.svg out.png [in.svg out.png ...]. The build runs it on the
// interface pictures, so that every PNG it makes has its source beside it.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

static bool render(const QString& svgPath, const QString& pngPath)
{
    QSvgRenderer svg(svgPath);
    const QSize size = svg.defaultSize();
    if (!svg.isValid() || size.isEmpty()) {
        std::fprintf(stderr, "render_svg: %s is not a picture with a size\n", qPrintable(svgPath));
        return false;
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    svg.render(&painter);
    painter.end();
    if (!image.save(pngPath, "PNG")) {
        std::fprintf(stderr, "render_svg: cannot write %s\n", qPrintable(pngPath));
        return false;
    }
    return true;
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 3 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: render_svg in.svg out.png [in.svg out.png ...]\n");
        return 2;
    }
    for (int i = 1; i + 1 < argc; i += 2)
        if (!render(QString::fromLocal8Bit(argv[i]), QString::fromLocal8Bit(argv[i + 1])))
            return 1;
    return 0;
}
