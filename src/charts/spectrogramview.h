#pragma once

#include "colormap.h"
#include "spectrummatrix.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QVariant>

// The heat map of a frames x bins matrix with its axes, their end values and
// titles, and a colour bar. The cells are one pixel per cell in an image that
// is scaled into the plot with nearest filtering: crisp, seamless cells at
// any size, and a size change only scales the image that a data change built.
class SpectrogramView : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(QVariant matrix READ matrix WRITE setMatrix NOTIFY matrixChanged FINAL)
    Q_PROPERTY(int packedBins READ packedBins WRITE setPackedBins NOTIFY packedBinsChanged FINAL)
    Q_PROPERTY(bool useLogScale READ useLogScale WRITE setUseLogScale NOTIFY useLogScaleChanged FINAL)
    Q_PROPERTY(QString colorScheme READ colorScheme WRITE setColorScheme NOTIFY colorSchemeChanged FINAL)
    Q_PROPERTY(QColor axisColor READ axisColor WRITE setAxisColor NOTIFY axisColorChanged FINAL)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY textColorChanged FINAL)
    Q_PROPERTY(bool empty READ isEmpty NOTIFY imageChanged FINAL)
    Q_PROPERTY(int frameCount READ frameCount NOTIFY imageChanged FINAL)
    Q_PROPERTY(int binCount READ binCount NOTIFY imageChanged FINAL)
    Q_PROPERTY(double minValue READ minValue NOTIFY imageChanged FINAL)
    Q_PROPERTY(double maxValue READ maxValue NOTIFY imageChanged FINAL)
    Q_PROPERTY(QRectF plotRect READ plotRect NOTIFY plotRectChanged FINAL)

public:
    explicit SpectrogramView(QQuickItem *parent = nullptr);

    QVariant matrix() const { return liveMatrix(); }
    void setMatrix(const QVariant &matrix);
    int packedBins() const { return m_packedBins; }
    void setPackedBins(int bins);
    bool useLogScale() const { return m_useLogScale; }
    void setUseLogScale(bool on);
    QString colorScheme() const { return m_colorScheme; }
    void setColorScheme(const QString &scheme);
    QColor axisColor() const { return m_axisColor; }
    void setAxisColor(const QColor &color);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color);

    bool isEmpty() const { return m_matrix.isEmpty(); }
    int frameCount() const { return m_matrix.frameCount(); }
    int binCount() const { return m_matrix.binCount(); }
    // Extremes of all values, after the logarithm when it is on.
    double minValue() const { return m_min; }
    double maxValue() const { return m_max; }
    QRectF plotRect() const;

    // The colour of t in a scheme, as the cells and the colour bar use it.
    Q_INVOKABLE QColor colorAt(double t, const QString &scheme) const;
    // A colour-bar label: 10 to the extreme in exponential notation on the log
    // scale ("1.0e-10", "2.5e+3"), else the extreme with one decimal.
    Q_INVOKABLE QString scaleLabel(double extreme) const;

    void paint(QPainter *painter) override;

signals:
    void matrixChanged();
    void packedBinsChanged();
    void useLogScaleChanged();
    void colorSchemeChanged();
    void axisColorChanged();
    void textColorChanged();
    void imageChanged();
    void plotRectChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    // The matrix as set, or nothing once the object it held (a FeatureFrames
    // that the script engine owns) has been deleted.
    QVariant liveMatrix() const;
    void reloadMatrix();
    void rebuildImage();
    double scaled(float value) const;
    void drawAxes(QPainter *painter) const;
    void drawColorBar(QPainter *painter) const;

    QVariant m_matrixValue;
    QPointer<QObject> m_matrixObject;
    SpectrumMatrix m_matrix;
    int m_packedBins = 0;
    bool m_useLogScale = true;
    QString m_colorScheme = QStringLiteral("viridis");
    QColor m_axisColor = QColor(0x74, 0x77, 0x7f);
    QColor m_textColor = QColor(0x44, 0x47, 0x4e);
    QImage m_cells;
    double m_min = 0.0;
    double m_max = 0.0;
};
