#pragma once

#include <memory>
#include <string_view>
#include <utility>

#include "engine/assets/sprite.h"
#include "engine/templates/enum_names.h"
#include "engine/ui/graphic.h"

namespace engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

template <>
struct EnumNames<ImageType> {
    static constexpr std::pair<ImageType, std::string_view> values[] = {{ImageType::Simple, "Simple"},
                                                                        {ImageType::Filled, "Filled"}};
};

template <>
struct EnumNames<FillMethod> {
    static constexpr std::pair<FillMethod, std::string_view> values[] = {
        {FillMethod::Horizontal, "Horizontal"},
        {FillMethod::Vertical, "Vertical"},
        {FillMethod::Radial360, "Radial360"}};
};

// A sprite (or plain colour without one) over the rectangle. A filled image shows the share
// `FillAmount()` of it: from the left (origin 0) or right (1) edge, from the bottom (0) or top (1) edge,
// or swept around the centre from the bottom (0), right (1), top (2) or left (3).
class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;

    float FillAmount() const { return fillAmount_; }
    // Kept within 0 to 1.
    void SetFillAmount(float amount);

    void BuildMesh(UiMesh& mesh) override;

protected:
    // Template values arrive unchecked; bring them into range.
    void Awake() override { SetFillAmount(fillAmount_); }

private:
    friend void RegisterUiComponents();

    void BuildRadial(UiMesh& mesh, const Rect& area) const;

    float fillAmount_ = 1.0f;
};

}  // namespace engine
