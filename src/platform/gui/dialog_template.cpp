/*
 * Turns dialog templates into Qt widgets. Sizes, positions and font heights all go through MulDiv,
 * so they round alike, and BuildTemplate prepares the canvas before it creates the controls on it
 * in table order.
 */
#include "platform/gui/dialog_template.h"

#include <QWidget>
#include <QtDebug>

#include "platform/gui/control_kinds.h"

namespace gui {

namespace {

// a * b / c rounded to the nearest whole number, halves away from zero.
int MulDiv(int a, int b, int c) {
    // The product is taken in 64 bits so that it cannot overflow int. With c = 4, 5 * 6 gives (30
    // + 2) / 4 = 8 for 7.5, and -5 * 6 gives -8; c must be positive.
    const long long p = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return static_cast<int>(p >= 0 ? (p + half) / c : -((-p + half) / c));
}

QString MappedFace(const QString& face) {
    const QString f = face.toLower();
    if (f.contains(QLatin1String("times"))) return QStringLiteral("Liberation Serif");
    if (f.contains(QLatin1String("courier"))) return QStringLiteral("Liberation Mono");
    if (f.isEmpty() || f.startsWith(QLatin1String("ms ")) || f.contains(QLatin1String("sans")) ||
        f == QLatin1String("arial") || f == QLatin1String("tahoma")) {
        return QStringLiteral("Liberation Sans");
    }
    // A face that matches none of the rules goes to Qt as written.
    return face;
}

}  // namespace

int DluToPixelsX(int x) { return MulDiv(x, 6, 4); }

int DluToPixelsY(int y) { return MulDiv(y, 13, 8); }

QRect DluToPixels(int x, int y, int width, int height) {
    return QRect(DluToPixelsX(x), DluToPixelsY(y), DluToPixelsX(width), DluToPixelsY(height));
}

QSize TemplateSize(const DialogTemplate& t) {
    return QSize(DluToPixelsX(t.width), DluToPixelsY(t.height));
}

QFont TemplateFont(const FontSpec& spec, const FontSpec& fallback) {
    const char* face = spec.face ? spec.face : fallback.face;
    // The first positive size wins: the spec's, then the fallback's, then 8.
    const int points = spec.points > 0 ? spec.points : (fallback.points > 0 ? fallback.points : 8);
    QFont font(MappedFace(face ? QString::fromUtf8(face) : QString()));
    font.setStyleHint(QFont::SansSerif);
    // 8 points give (768 + 36) / 72 = 11 pixels.
    font.setPixelSize(MulDiv(points, 96, 72));
    // Bold and italic go with the face: a spec without a face takes both from the fallback,
    // whatever its own flags say.
    font.setBold(spec.face ? spec.bold : fallback.bold);
    font.setItalic(spec.face ? spec.italic : fallback.italic);
    return font;
}

std::vector<QWidget*> BuildTemplate(const DialogTemplate& t, QWidget* canvas) {
    std::vector<QWidget*> created;
    // Set before the controls exist; they inherit this font, so only one that names its own face
    // needs setFont below.
    canvas->setFont(TemplateFont(t.font));
    canvas->resize(TemplateSize(t));
    for (const ControlTemplate& spec : t.controls) {
        QWidget* w = CreateControl(spec, canvas);
        if (!w) {
            qWarning("Template %s: control %d has an unknown kind \"%s\"", t.name ? t.name : "",
                     spec.id, spec.kind ? spec.kind : "");
            // A skipped control leaves no gap, so indexes in the result need not match those in
            // t.controls.
            continue;
        }
        if (spec.name) w->setObjectName(QString::fromUtf8(spec.name));
        w->setProperty("controlId", spec.id);
        if (!w->property(kPlacedByKind).toBool()) {
            w->setGeometry(DluToPixels(spec.x, spec.y, spec.width, spec.height));
        }
        if (spec.font.face) w->setFont(TemplateFont(spec.font, t.font));
        if (spec.statusText) w->setStatusTip(QString::fromUtf8(spec.statusText));
        // Set explicitly because a child added to a canvas already on screen stays hidden until it
        // is shown.
        w->setVisible((spec.style & kStyleHidden) == 0);
        w->setEnabled((spec.style & kStyleDisabled) == 0);
        created.push_back(w);
    }
    return created;
}

}  // namespace gui
