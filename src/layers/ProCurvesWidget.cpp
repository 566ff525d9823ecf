/*
 * Puts input and output channel boxes around the curve editor of the base class. A user's choice
 * goes from the box into the channel member, then into frame 0 of the matching uniform, and the
 * plot is redrawn. Loading a set runs the other way, from the stored uniform to the member and the
 * box, with mFillingBoxes holding back the boxes' signals meanwhile.
 */
#include "layers/ProCurvesWidget.h"

#include "document/Favels.h"
#include "render/TykShader.h"
#include "ui_ProCurvesWidget.h"

ProCurvesWidget::ProCurvesWidget(QWidget* parent)
    : CurvesWidget(parent, true), mProUi(std::make_unique<Ui_ProCurvesWidget>())
{
    mProUi->setupUi(this);
    mPlotLabel = mProUi->ourmGLWidget;
    connect(mProUi->mInputBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            qOverload<const int&>(&ProCurvesWidget::valueChanged));
    connect(mProUi->mOutputBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            qOverload<const int&>(&ProCurvesWidget::valueChanged));
    connect(mProUi->mResetLever, &QPushButton::clicked, this, &ProCurvesWidget::buttonHit);
    loadDefaults(0);
    mSelectedPoint = -1;
    updateGL();
}

ProCurvesWidget::~ProCurvesWidget() = default;

char ProCurvesWidget::getInputChannel()
{
    // The order is that of the channel numbers: 0 gives 'h', 3 'r' and 6 'a'; a number outside 0
    // to 6 reads as 'v'.
    const char letters[] = {'h', 's', 'v', 'r', 'g', 'b', 'a'};
    return mInputChannel >= 0 && mInputChannel < 7 ? letters[mInputChannel] : 'v';
}

void ProCurvesWidget::updateUniforms()
{
    // The channel choice is not keyed, so it is written to frame 0 alone; a set without the
    // uniform is passed over.
    if (GUIUniform* u = properties.getProperty("InputChannel"))
        u->values.set(0, QMath::Vec4(float(mInputChannel), 0, 0, 0));
    if (GUIUniform* u = properties.getProperty("OutputChannel"))
        u->values.set(0, QMath::Vec4(float(mOutputChannel), 0, 0, 0));
    writeCurveUniforms();
}

void ProCurvesWidget::valueChanged(const int& value)
{
    if (mFillingBoxes)
        return;
    if (sender() == mProUi->mInputBox)
        mInputChannel = value;
    else if (sender() == mProUi->mOutputBox)
        mOutputChannel = value;
    regenerateHistogram();
    updateUniforms();
    updateGL();
}

void ProCurvesWidget::buttonHit()
{
    if (sender() == mProUi->mResetLever)
        loadDefaults(0);
    updateUniforms();
    editingFinished();
    updateGL();
}

void ProCurvesWidget::fillChoice(const ShaderProperties& set, const ShaderProperties& declared, const char* name,
                                 int& choice, QComboBox* box)
{
    const GUIUniform* declaration = declared.getProperty(name);
    if (!declaration)
        return;
    const GUIUniform* stored = set.getProperty(name);
    // The small addition keeps a float just under a whole number from being cut down: 2.995 reads
    // as 3, not 2.
    choice = stored ? int(stored->values[0].x + 0.01f) : 0;
    // Clearing and refilling emit index changes, to -1 and then to 0. Here choice refers to the
    // channel member itself, so without the mFillingBoxes guard valueChanged would overwrite it
    // before setCurrentIndex reads it.
    box->clear();
    for (const std::string& word : declaration->enumWords)
        box->addItem(QString::fromStdString(word));
    box->setCurrentIndex(choice);
    if (GUIUniform* u = properties.getProperty(name))
        u->values.set(0, QMath::Vec4(float(choice), 0, 0, 0));
}

void ProCurvesWidget::updateFromProperties(ShaderProperties set)
{
    CurvesWidget::updateFromProperties(set);
    mFillingBoxes = true;
    // The words come from the loaded effect's declarations and the choice from the set; for an
    // effect that is not found the boxes stay as they were.
    if (const TykShader* effect = FavelApp::instance().getPostShader(set.name)) {
        fillChoice(set, effect->mProperties, "InputChannel", mInputChannel, mProUi->mInputBox);
        fillChoice(set, effect->mProperties, "OutputChannel", mOutputChannel, mProUi->mOutputBox);
    }
    mFillingBoxes = false;
}
