#pragma once
// One node of the document's layer tree. Layers refer to each other by number
// (their index in the application's layer table, -1 for the root), never by
// pointer, so the table can be reallocated and renumbered (deltaNum).
//
// A layer's animated settings are keyed parameter sets: four built-in ones
// (opacity, glow strength, transform, grid), one per blend shader it has used and
// its post effects. DynamicProps is the flat per-frame view of the built-in four.
#include "document/GridLimits.h"
#include "foundation/ImageData.h"
#include "document/Locator.h"
#include "foundation/BinaryData.h"
#include "foundation/QMath.h"
#include "layers/FrameTable.h"
#include "layers/LayerRow.h"
#include "layers/PropertyRoot.h"
#include "layers/ShaderProperties.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Cel;
// Kept out of this header: its Qt picture types would reach every file of the model.
struct PreviewIcon;
struct RenderData;

class Layer : public LayerRow {
public:
    enum LayerType : int { LayerPlain = 0, LayerAdjustment = 1, LayerGroup = 2, LayerRoot = 3, LayerMask = 4 };
    // Property rows: the four built-in sets, the current blend set, then the post effects.
    enum PropertyRow { OpacityRow = 0, GlowRow = 1, TransformRow = 2, GridRow = 3, BlendRow = 4, FirstPostEffectRow = 5 };
    static constexpr int kFrames = GridLimits::kMaxFrames;
    static constexpr int kBuiltInSets = 4;
    static constexpr int kMaxLayers = GridLimits::kMaxLayers;
    // A layer has at most this many ancestors, the root counting.
    static constexpr int kMaxDepth = 5;
    static constexpr int kRecordVersion = 15;
    // The static fields of a record live in a block of this size; these caps keep
    // them inside it (32 fixed bytes, the name and its zero, 15 bytes per loop).
    static constexpr int kStaticBlockBytes = 2048;
    static constexpr int kMaxLoops = 127;
    static constexpr int kMaxBlendModeLength = 109;

    struct CelLoop {
        int16_t start = 0; // frames counted from 0, both inclusive
        int16_t end = 0;
        int16_t spare = 0;
        uint8_t active = 0; // the loop counts when not 0
        uint8_t mode = 0;   // 0 repeats from the start, 1 plays forwards and back
        std::array<uint8_t, 7> reserved{};
    };

    struct StaticProps {
        std::string name;
        std::string blendMode = "Normal";
        bool visible = true;
        bool locked = false;
        bool onionSkin = false;
        QMath::Vec3 pivot; // only x and y are recorded
        bool reservedFlag = false;
        bool hideGridOnEmpty = false;
        bool halftone = false;
        int tilingMode = 0; // 0 No Wrapping, 1 Global Wrapping, 2 Local Wrapping
        bool clipped = false;
        int maskLayer = -1;
        int imageSizeMode = 0; // 0 Fit to Canvas, 1 Custom Resolution, 2 Match Document
        float imageShiftX = 0.0f;
        float imageShiftY = 0.0f;
        float pixelsPerCell = 0.0f;
        uint8_t imageFilter = 0;
        std::vector<CelLoop> loops;
        bool passGlow = false;
        int pixelLayer = 0; // 1: the layer holds image cels

        // Blend mode, pivot z and reservedFlag are not compared.
        bool operator==(const StaticProps& other) const;
        bool operator!=(const StaticProps& other) const { return !(*this == other); }
        // Frames inserted (delta > 0) or removed (delta < 0) at frame.
        void adjustLoops(int frame, int delta);
        bool loopsContainFrame(int frame, bool activeOnly) const;
        // Appends a loop; false when the layer already holds kMaxLoops.
        bool addLoop(const CelLoop& loop);
        // Sets the blend shader's name; false for a name too long to be recorded.
        bool setBlendMode(const std::string& shaderName);
        // What the fields take of the record's static block.
        int staticBytes() const;
        bool fitsStaticBlock() const { return staticBytes() < kStaticBlockBytes; }
    };

    // The built-in sets' values at one frame, each group with its key and tween.
    struct DynamicProps {
        static constexpr int kRecordVersion = 3;
        static constexpr int kRecordBytes = 55;
        enum Group { AllGroups = -1, OpacityGroup = 0, GlowGroup = 1, TransformGroup = 2, GridGroup = 3 };

        bool opacityKey = false;
        int opacityTween = 0;
        float opacity = 1.0f;
        bool glowKey = false;
        int glowTween = 0;
        float glow = 1.0f;
        bool transformKey = false;
        int transformTween = 0;
        float x = 0.0f;
        float y = 0.0f;
        float angle = 0.0f; // degrees
        float scaleX = 1.0f;
        float scaleY = 1.0f;
        bool gridKey = false;
        int gridTween = 0;
        QMath::Vec4 gridColor{0.5f, 0.5f, 0.5f, 1.0f};
        float gridWidth = 0.1f;

        bool isKey() const { return opacityKey || glowKey || transformKey || gridKey; }
        bool operator==(const DynamicProps& other) const;
        bool operator!=(const DynamicProps& other) const { return !(*this == other); }
        // Takes each of other's keyed groups (key, tween and values).
        void copyKeyData(const DynamicProps& other);
        // Clears a group's key (-1: every group); unless keyOnly, back to the defaults.
        void resetProperty(int group, bool keyOnly);

        // Move, rotation and scale about the pivot.
        QMath::Matrix getTransform(QMath::Vec3 pivot) const;
        // The inverse; degenerate or huge matrices change nothing.
        void setTransform(const QMath::Matrix& m, QMath::Vec3 pivot);

        BinaryData toData() const;
        // Reads versions 1 to 3; false for a record that ends early.
        bool fromData(const char* data, unsigned int length);
    };

    struct PerFrameData {
        Cel* cel = nullptr;
        bool isKey = false; // the frame is the cel's first
    };

    // One frame of every property row of a layer.
    struct Slice {
        int layer = -1;
        std::vector<ShaderProperties::Slice> rows;
        // The layer's flat copy of the frame.
        DynamicProps flat;
    };

    // Whatever keeps something for layers outside the document (the renderer's
    // per-layer caches) hears of a layer that is destroyed or overwritten by a
    // copy: what was kept for it no longer fits, and a copy starts without it.
    class Observer {
    public:
        virtual void layerReleased(const Layer& layer) = 0;

    protected:
        ~Observer() = default;
    };
    static void addObserver(Observer* observer);
    static void removeObserver(Observer* observer);

    explicit Layer(LayerType type);
    // Copies share the blend and post-effect sets until cloneProperties().
    Layer(const Layer& other);
    Layer& operator=(const Layer& other);
    ~Layer() override;

    static std::string nameForLayerType(int type);

    Layer* asLayer() override { return this; }
    bool hasKeyAtFrame(int frame) const override;
    bool isAncestorOf(LayerRow* row) override;
    Locator locator(int frame) override;

    // Links and lookups (Layer_tree.cpp).
    Layer* getParentLayer() const;
    Layer* getMaskLayer() const;
    // Low 32 bits the parent's number, high 32 bits the index among its children; -1 when not found.
    int64_t getParentSpot() const;
    Layer* getChildLayer(int i) const;
    int getDecendentCount() const;
    int getDecendentDepth() const;
    int getAncestorDepth() const;
    bool isAncestorOf(const Layer* other) const;
    void addChild(int number, int index);
    void removeChild(int number);
    void deltaNum(int d);
    // Reports the first broken link; never repairs. A whole table's check passes
    // each layer's index among its parent's children, where it looks first.
    bool checkIntegrity(int knownIndex = -1);
    // Whether the links of a whole table, as read from a file, make one tree under
    // the root: numbers in range, every layer in exactly one parent, masks owned
    // both ways, no cycles, no layer deeper than kMaxDepth. The first fault goes
    // into problem.
    static bool linksAreSound(const Layer& root, const std::vector<Layer*>& layers, std::string& problem);

    // Rows for the layer panel.
    int getNumRows(bool flat) const;
    LayerRow* getChildRow(int r, bool flat);
    int getRow() const;
    LayerRow* getNextSibling(bool visibleOnly) const;
    LayerRow* getPreviousSibling(bool visibleOnly) const;

    // Cels (plain layers and masks only).
    Cel* getCelAtFrame(int f) const;
    Cel* getKeyCelAtFrame(int f) const;
    Cel* nextCel(Cel* c) const;
    std::map<uint32_t, int32_t>* getColorList(int f);
    int getColorCount(int f);
    // The colour the layer's cel at a frame shows at a canvas point, y pointing down,
    // undoing the layer's transform; transparent without a cel (Layer_colorlookup.cpp).
    QMath::Vec4 getColorAtCanvasPos(QMath::Vec3 p, float frame);

    // Clipping, visibility and effects.
    int getClippingLayerNum() const;
    bool isClippingMask() const;
    bool isVisible() const;
    std::vector<Layer*> getPostAffectors() const;

    // Names (Layer_tree.cpp). This debug line hides LayerRow's short description.
    std::string sanitizedName() const;
    std::string getDescription() const;
    PreviewIcon getLayerIconPreview() const;
    void setIconPreview(int frame, const ImageData& image);

    // Property rows and the flat view (Layer_properties.cpp).
    ShaderProperties* getProperty(int n);
    const ShaderProperties* getProperty(int n) const { return const_cast<Layer*>(this)->getProperty(n); }
    int getPropertyCount() const { return FirstPostEffectRow + int(mPostEffects.size()); }
    void initBuiltInProperties();
    void updatePointersAndNumbers();
    DynamicProps dynamicData(int frame, bool perFrame) const;
    DynamicProps dynamicDataf(float frame) const;
    void setTimeData(const DynamicProps& d, int frame, bool overwrite, bool noInterpolate);
    // Every frame of the built-in sets back to the defaults, frame 0 alone keyed.
    void resetTimeData();
    // Interpolates the rows that are stale or filled for another timeline.
    void fillFromKeys();
    bool propertyIsKeyAtFrame(const ShaderProperties* p, int frame) const;
    bool hasPropertyKeysAtFrame(int frame);
    bool propertyIsVisibile(const ShaderProperties* p) const;
    bool anyPropertyIsVisible();

    // Edits of property rows with their undo states (Layer_propertyedits.cpp).
    void resetPropertyAtFrame(ShaderProperties* p, int frame);
    void copyPropertyKeyframe(const ShaderProperties* from, ShaderProperties* to, int fromFrame, int toFrame);
    void removeProperty(ShaderProperties* p);
    ShaderProperties* copyPFXShader(const ShaderProperties* p, int unused);

    // Blend and post-effect sets (Layer_effects.cpp).
    ShaderProperties getPropertiesForBlendShader(const std::string& shaderName);
    void setBlendShaderProperties(const ShaderProperties& p, bool currentFrameOnly);
    void setPostShaderProperties(int n, const ShaderProperties& p, bool currentFrameOnly);
    void addPostShader(ShaderProperties p);
    void removePostShader(int n);
    void setPostShaderOrder(const std::vector<int>& order);
    bool hasActivePostShaders() const;
    bool hasFullscreenPFX() const;
    void updateShaderMetaData();
    void cloneProperties();
    unsigned int getUIChecksum();
    std::vector<BinaryData> getBlendShaderData();
    std::vector<BinaryData> getPostShaderData();
    std::vector<BinaryData> getDynamicPropertyData();
    bool setBlendShaderData(const std::vector<BinaryData>& list);
    bool setPostShaderData(const std::vector<BinaryData>& list);
    bool setDynamicPropertyData(const std::vector<BinaryData>& list);

    // Slices (Layer_properties.cpp).
    Slice getSlice(int frame) const;
    Slice removeSlice(int frame);
    bool insertSlice(const Slice& s, int frame);
    void insertBlankSlice(int frame);

    // The record (LayerRecord.cpp). Writing refuses fields that outgrow the static
    // block: the result is then an invalid BinaryData. Reading a damaged or lying
    // record gives false and leaves the layer as it was.
    BinaryData toData();
    bool fromData(const char* data, unsigned int length);

    // Transforms, areas and cheaper render paths (Layer_transforms.cpp; getTransformf
    // beside the eased values, Layer_properties.cpp).
    QMath::Matrix getTransformf(float frame, bool withParents) const;
    QMath::Matrix getTransformi(int frame, bool withParents) const;
    QMath::Matrix getParentTransformf(float frame) const;
    QMath::Matrix getParentTransformi(int frame) const;
    bool hasTransform() const;
    void checkAndFixTransformSanity();
    QMath::Vec4 getDrawAreaOnCanvas(float frame, bool transformed) const;
    QMath::Vec4 getRasterArea(const RenderData& r, bool noPadding) const;
    int getRenderPadding(const RenderData& r, bool fitToArea) const;
    bool layerCanFastComposite(const RenderData& r) const;
    bool groupCanBeFlattened(const RenderData& r) const;

    std::vector<Cel*> mCels;
    std::vector<PerFrameData> mFrames;
    std::vector<PreviewIcon> mIcons; // none, or one for every frame
    int mNumber = -1;
    StaticProps mStatic;
    LayerType mType;
    int mParent = -1;
    std::vector<int> mChildren; // bottom-most first
    PropertyRoot mPropertyRoot;
    std::array<ShaderProperties, kBuiltInSets> mBuiltIn;
    std::vector<std::shared_ptr<ShaderProperties>> mBlendSets;
    std::vector<std::shared_ptr<ShaderProperties>> mPostEffects;
    FrameTable<DynamicProps> mDynamic;

private:
    bool isGroupOrRoot() const { return mType == LayerGroup || mType == LayerRoot; }
    bool hasCels() const { return mType == LayerPlain || mType == LayerMask; }
    int indexInParent() const;
    bool listedAt(const Layer& parent, int index) const;
    void tellObserversReleased() const;
    ShaderProperties* findBlendSet(const std::string& shaderName) const;
    int largestEffectPadding(int frame, float zoom) const;
    void insertFlatFrame(const DynamicProps& d, int frame);
    // setTimeData's writing of one group into its set at a frame.
    void writeGroup(int row, const DynamicProps& d, int frame, bool keyed, bool noInterpolate);
};

// The layer numbers of a subtree in drawing order: children bottom up, each group
// after its contents. Closed groups keep their contents unless all is set.
std::vector<int> getOrder(const Layer* layer, bool all);
