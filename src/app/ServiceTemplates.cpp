// SPDX-License-Identifier: MIT
#include "app/ServiceTemplates.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "ads/LocalAdsSdk.hpp"
#include "app/ScreenTemplate.hpp"
#include "app/SettingsTemplates.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Templates.hpp"
#include "platform/device/Links.hpp"
#include "platform/device/Share.hpp"
#include "platform/render/Sprite.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/storage/SaveFile.hpp"
#include "platform/tasks/MainThreadQueue.hpp"
#include "platform/ui/Canvas.hpp"
#include "services/ConsentDialog.hpp"
#include "ui/LocalizedLabel.hpp"
#include "ui/UINotice.hpp"

namespace App {

using Platform::Vector2;
using Tessaro::Consent::ConsentDialog;
using Tessaro::Consent::ConsentView;
using Tessaro::Consent::OpenHyperlinks;

namespace {

// Alpha is zero, so the dimmer starts out invisible; its Image is handed to ConsentView as
// parts.background.
constexpr Platform::Render::Color Dimmer{0.0f, 0.0f, 0.0f, 0.0f};
constexpr Platform::Render::Color LinkInk{0.1f, 0.42f, 0.44f, 1.0f};

// A canvas of its own for an overlay object: the same reference size as the scenes' UI.
Platform::UI::RectTransform& OverlayCanvas(Platform::GameObject& root, int sortingOrder) {
    // The root has to become a rectangle here first: the video and notice templates fetch it again
    // with AsRect and dereference the result without a check.
    Platform::UI::RectTransform& rect = root.UseTransform<Platform::UI::RectTransform>();
    auto* canvas = root.AddComponent<Platform::UI::Canvas>();
    // The literal sizes in the overlay templates are in these units: a 940 x 1560 panel centred in
    // 1080 x 1920 leaves 70 at each side and 180 above and below.
    canvas->SetReferenceResolution({1080, 1920});
    canvas->SetSortingOrder(sortingOrder);
    return rect;
}

// Works on a copy, so a preset or a chained style can be passed in and only its alignment differs
// in the result.
TextStyle Left(TextStyle style) {
    style.align = Platform::Render::TextAlign::Left;
    return style;
}

// Keeps its rectangle as wide as its left-aligned label's text is drawn, at most as wide as
// the label, and follows the text when it or the canvas changes.
class Underline : public Platform::Component {
public:
    void SetLabel(Platform::UI::Label* label) { _label = label; }

protected:
    // Polls the label instead of being told of changes, so neither the text nor the canvas has to
    // know about the line. Until SetLabel has been called, or once the label is gone, the
    // rectangle keeps its last size.
    void LateUpdate() override {
        const Platform::UI::Label* label = _label.Get();
        Platform::UI::RectTransform* rect = Platform::UI::AsRect(GetTransform());
        if (label == nullptr || rect == nullptr || label->Rect() == nullptr) {
            return;
        }
        // In a label 400 wide, a text drawn 310 wide gives a line of 310, and one measured at 460
        // is held to 400.
        const float width = std::min(label->DrawnSize().x, label->Rect()->RectSize().x);
        // The tolerance keeps rounding noise from setting the size again when nothing has changed.
        // The height is passed back as it was.
        if (std::abs(rect->SizeDelta().x - width) > 0.01f) {
            rect->SetSizeDelta({width, rect->SizeDelta().y});
        }
    }

private:
    Platform::Ref<Platform::UI::Label> _label;
};

}  // namespace

void RegisterConsentDialogTemplate() {
    Platform::Templates::Register("Singletons/ConsentDialog", [](Platform::GameObject& root) {
        OverlayCanvas(root, ConsentSortingOrder);
        auto* dialog = root.AddComponent<ConsentDialog>();
        dialog->Persistent = true;

        Platform::UI::RectTransform& viewRect = Platform::UI::CreateRect("View", &root);
        viewRect.Stretch();
        auto* view = viewRect.GetGameObject().AddComponent<ConsentView>();
        Node<ConsentDialog> node(viewRect, dialog);
        // The dimmer takes every tap that misses the panel, so nothing beneath is touched.
        auto dimmer = node.Image("Dimmer", Place::Fill(), "", Dimmer);
        // Size and fit belong to this group and the zero starting scale to the Window inside it,
        // so the two are not set on the same rectangle.
        auto fit = node.Group("Fit", Place::Center({940, 1560}));
        fit.InLandscape(Place::Center({1640, 980}));
        fit.FitInParent(40);
        auto window = fit.Panel("Window", Place::Fill());
        // Nothing in this template scales the window up again; the view receives it as
        // parts.window. The z scale stays 1.
        window.Rect().SetLocalScale({0.0f, 0.0f, 1.0f});

        // Collects pointers to the pieces while the tree is built; each has to be filled in before
        // view->SetParts below. The labels are created empty, as their texts are not known here.
        ConsentView::Parts parts;
        parts.window = &window.Rect();
        parts.background = dimmer.Object().GetComponent<Platform::UI::Image>();
        parts.title = window.Text("Title", Place::Top(100, 56, 60), Plain(""), TextStyle::Title());
        parts.title->SetShrinkToFit(true);

        // Portrait: one column; landscape: the texts on the left, the choice on the right.
        auto texts = window.Group("Texts", Place::Stretch(56, 190, 56, 176));
        // Stretch takes left, bottom, right, top. In landscape the Texts group is 1640 - 112 =
        // 1528 wide, so a right margin of 780 leaves this column 748, and the Ads column starts at
        // 800.
        auto description = texts.Group("Description", Place::Top(330, 0));
        description.InLandscape(Place::Stretch(0, 250, 780, 0));
        parts.description =
            description.Text("Text", Place::Fill(), Plain(""), Left(TextStyle::Body().Size(36)));
        // In portrait the blocks are stacked by hand: the description ends at 330, this one covers
        // 350 to 710 and the details start at 730. Changing one height means moving those below
        // it.
        auto ads = texts.Group("Ads", Place::Top(360, 350));
        ads.InLandscape(Place::Stretch(800, 250, 0, 0));
        parts.adsTitle =
            ads.Text("Title", Place::Top(80, 0, 0), Plain(""), Left(TextStyle::Title().Size(44)));
        // The switch does not travel in parts: it goes to the dialog itself, as the second
        // argument of dialog->SetParts.
        auto* toggle =
            AddSwitch(ads, Place::Corner({1, 1}, SwitchSize, {0, 4}), "HandleAdsClicked");
        parts.adsDescription = ads.Text("Text", Place::Stretch(0, 0, 0, 96), Plain(""),
                                        Left(TextStyle::Body().Size(34)));
        // The bottom margin of 90 leaves room for the 70 high chip row plus a gap of 20. In
        // landscape the group is 980 - 190 - 176 = 614 high and the columns above stop 250 from
        // its bottom, which is the 364 used here as the top margin.
        auto details = texts.Group("Details", Place::Stretch(0, 90, 0, 730));
        details.InLandscape(Place::Stretch(0, 90, 0, 364));
        Platform::UI::Label* detailsText =
            details.Text("Text", Place::Fill(), Plain(""), Left(TextStyle::Body().Size(30)));
        auto chips = texts.Group("Links", Place::Bottom(70, 0));
        // The component sits on the Details group while the text is on a child, hence the explicit
        // SetLabel.
        auto* links = details.Object().AddComponent<OpenHyperlinks>();
        links->SetLabel(detailsText);
        Platform::UI::RectTransform* chipRow = &chips.Rect();
        // Captures plain pointers by value because the local nodes are gone once this function
        // returns. The chip row and the dialog must therefore outlive the factory.
        links->SetChipFactory([chipRow, dialog](const OpenHyperlinks::Link& link, int index) {
            Node<ConsentDialog> row(*chipRow, dialog);
            TextStyle style = TextStyle::Body().Size(32).Color(LinkInk);
            style.wrap = false;
            // Chips are 400 wide with a gap of 20: index 0 starts at 0, index 1 at 420, index 2 at
            // 840. The row is 940 - 112 = 828 wide in portrait, enough for two, and 1528 in
            // landscape, enough for three.
            Place place = Place::Corner({0, 0.5f}, {400, 64}, {static_cast<float>(index) * 420, 0});
            // The image is fully transparent and serves as the chip's tap area, larger than the
            // words drawn on it.
            auto chip = row.Image("Link" + std::to_string(index), place, "", {1, 1, 1, 0});
            auto* button = chip.Object().AddComponent<Platform::UI::Button>();
            // The chips share this handler name, so a script's press command tells them apart by
            // its index N.
            button->SetHandlerName("HandleLinkClicked");
            Platform::UI::Label* text =
                chip.Text("Text", Place::Fill(), Plain(link.text), Left(style));
            text->SetShrinkToFit(true);
            // A line under the words, as links are drawn, as long as the words are.
            auto underline =
                chip.Image("Underline", Place::Corner({0, 0}, {400, 3}, {0, 6}), "", LinkInk);
            // Without this the line would catch taps meant for the chip beneath it.
            underline.Object().GetComponent<Platform::UI::Image>()->SetRaycastTarget(false);
            // The width of 400 given above is a starting value, which this component replaces with
            // that of the drawn text.
            underline.Object().AddComponent<Underline>()->SetLabel(text);
            return button;
        });
        parts.details = links;

        // The control is split between two owners: the view gets the caption to fill in, while the
        // click goes to the dialog, captured as a pointer.
        const Control agree =
            window.Button("Agree", Place::Bottom(130, 48, 200), ButtonStyle::Primary, Plain(""),
                          Named("HandleAgreeClicked", [dialog] { dialog->HandleAgreeClicked(); }));
        parts.agree = agree.caption;
        view->SetParts(parts);
        dialog->SetParts(view, toggle);
        // Hides the View object and not the root, so the dialog component, which sits on the root,
        // stays active while its view is hidden.
        viewRect.GetGameObject().SetActive(false);
    });
}

void RegisterRewardedVideoTemplate() {
    using Tessaro::MobileExtensions::RewardedVideoView;
    Platform::Templates::Register(RewardedVideoView::TemplatePath, [](Platform::GameObject& root) {
        OverlayCanvas(root, VideoSortingOrder);
        auto* view = root.AddComponent<RewardedVideoView>();
        Platform::UI::RectTransform& whole = *Platform::UI::AsRect(root.GetTransform());
        Node<RewardedVideoView> node(whole, view);
        // Black bars around a square picture that covers the window's shorter side.
        node.Image("Black", Place::Fill(), "", {0.02f, 0.02f, 0.04f, 1.0f});
        // On a 1080 x 1920 canvas the square leaves 420 above and below. The landscape size is
        // deliberately equal to the portrait one, so the stage stays square in both.
        auto stage = node.Group("Stage", Place::Center({1080, 1080}));
        stage.InLandscape(Place::Center({1080, 1080}));
        stage.FitInParent(0);
        auto backdrop = stage.Image("Picture", Place::Fill(), "");
        // If the sprite cannot be loaded, the Image stays without one and the rest of the template
        // is still built.
        if (auto picture =
                Platform::Resources::Load<Platform::Render::Sprite>("Backgrounds/Blue")) {
            backdrop.Object().GetComponent<Platform::UI::Image>()->SetSprite(std::move(picture));
        }
        auto logo = stage.Image("Logo", Place::Center({480, 560}, {0, 60}), "logo");
        logo.Object().GetComponent<Platform::UI::Image>()->SetRaycastTarget(false);
        TextStyle caption = TextStyle::Body().Size(40).Color({1, 1, 1, 0.92f});
        Platform::UI::Label* text =
            stage.Text("Caption", Place::Bottom(120, 120, 60), Plain(""), caption);
        // The label is created blank and gets its words from the term, through the component added
        // to the same object.
        text->GetGameObject().AddComponent<Tessaro::UI::LocalizedLabel>()->SetTerm("VIDEO_CAPTION");

        RewardedVideoView::Parts parts;
        // The part called picture is the logo, not the object named "Picture", which is the
        // backdrop and is not handed to the view.
        parts.picture = &logo.Object();
        auto bar = stage.Panel("Progress", Place::Bottom(28, 56, 80), "timebar_track");
        auto fill = bar.Image("Fill", Place::Fill(), "timebar_fill");
        parts.progress = fill.Object().GetComponent<Platform::UI::Image>();
        // Progress is shown by the filled share of the image, not by resizing it: an amount of
        // 0.25 draws a quarter of the bar's width. It starts empty.
        parts.progress->SetType(Platform::UI::Image::Type::Filled);
        parts.progress->SetFillMethod(Platform::Render::Draw::FillMethod::Horizontal);
        parts.progress->SetFillAmount(0.0f);
        parts.progress->SetRaycastTarget(false);

        // The seconds and the close button in the window's top corners, clear of a notch.
        auto corners = node.Group("Corners", Place::Fill(48));
        auto badge =
            corners.Image("Seconds", Place::Corner({0, 1}, {110, 110}, {32, 32}), "button_round");
        badge.Object().GetComponent<Platform::UI::Image>()->SetRaycastTarget(false);
        TextStyle seconds = TextStyle::Title().Size(54).Color({1, 1, 1, 1});
        parts.countdown = badge.Text("Text", Place::Fill(), Plain(""), seconds);
        // The callback does nothing itself; the view receives the button through parts.close. The
        // name still lets a script press it as HandleCloseClicked.
        const Control close =
            corners.IconButton("Close", Place::Corner({1, 1}, {110, 110}, {32, 32}), "icon_cross",
                               Named("HandleCloseClicked", [] {}));
        parts.close = close.button;
        view->SetParts(parts);
    });
}

void RegisterNoticeTemplate() {
    Platform::Templates::Register("Singletons/Notice", [](Platform::GameObject& root) {
        OverlayCanvas(root, NoticeSortingOrder);
        auto* notice = root.AddComponent<Tessaro::UI::UINotice>();
        notice->Persistent = true;
        Platform::UI::RectTransform& whole = *Platform::UI::AsRect(root.GetTransform());
        Node<Tessaro::UI::UINotice> node(whole, notice);
        // The pill is 110 high, 180 above the bottom edge and 1080 - 400 = 680 wide in portrait.
        auto pill =
            node.Image("Pill", Place::Bottom(110, 180, 200), "", {0.08f, 0.1f, 0.16f, 0.9f});
        // The group starts invisible and lets taps through. This canvas has the highest order of
        // the three overlays, so a blocking notice would take taps from whatever lies beneath.
        auto* group = pill.Object().AddComponent<Platform::UI::CanvasGroup>();
        group->SetAlpha(0.0f);
        group->SetBlocksRaycasts(false);
        group->SetInteractable(false);
        TextStyle style = TextStyle::Body().Size(40).Color({1, 1, 1, 1});
        // With wrapping off and shrinking on, a long translation becomes smaller on its single
        // line instead of growing out of the pill.
        style.wrap = false;
        Platform::UI::Label* label = pill.Text("Text", Place::Fill(16), Plain(""), style);
        label->SetShrinkToFit(true);
        notice->SetParts(group, label);
    });
}

void ShowShareNotices() {
    // Terms, translated when shown, so that a later language change is followed.
    Platform::Device::SetShareNoticeTexts("SHARE_COPIED_TEXT", "SHARE_FAILED_TEXT");
    Platform::Device::SetLinkFailedNotices("LINK_FAILED_TEXT", "MAIL_FAILED_TEXT");
    // One handler however often the program starts in a process.
    static Platform::EventToken token;
    // Removing comes before adding, so a repeated call replaces the earlier handler and one share
    // does not show its notice twice. On the first call the token is still empty.
    Platform::Device::Notice().Remove(token);
    token = Platform::Device::Notice().Add(
        [](const std::string& text) { Tessaro::UI::UINotice::Instance().Show(text); });
}

void ShowProgressNotices() {
    // Once a run: the game goes on, and every later write tries again.
    static bool told = false;
    // The initialiser above runs once per process, so this assignment is what lets a second start
    // in the same process report a failure again.
    told = false;
    static Platform::EventToken token;
    Platform::Storage::SaveFile::WriteFailed().Remove(token);
    token = Platform::Storage::SaveFile::WriteFailed().Add(
        [](const Platform::Storage::SaveFile::WriteFailure& failure) {
            // Later failures leave here, before the log line as well as the notice, so a disk that
            // stays full does not flood the log.
            if (told) {
                return;
            }
            // Set before the notice is posted: further failures that arrive before the queue runs
            // do not post a second one.
            told = true;
            Platform::Log::Write(Platform::Log::Severity::Error,
                                 "Storage: progress cannot be kept (" + failure.path + ": " +
                                     failure.error + "); saying so on screen");
            // A write outside a frame (while a level is chosen at start-up) is told in the
            // next frame; one as the program stops has none, and only the exit status says it.
            Platform::Tasks::MainThreadQueue::Post([] {
                // Passes a term, not finished text, and captures nothing: the failure is a
                // reference that may no longer be valid when the queue runs this.
                Tessaro::UI::UINotice::Instance().Show("PROGRESS_NOT_SAVED_TEXT",
                                                       ProgressNoticeSeconds);
            });
        });
}

// Builds the dialog under the scene's UI and returns a reference to its screen component. Handlers
// are given as member pointers of UIRateScreen, unlike the named callbacks of the overlays.
Tessaro::UI::UIRateScreen& AddRateScreen(const SceneUi& ui) {
    using Tessaro::UI::UIRateScreen;
    auto dialog = ui.Screen<UIRateScreen>("RateScreen");
    dialog.Edge(Tessaro::UI::ScreenEdge::Bottom)
        .Backdrop()
        .Escapable()
        .Animated()
        .DangerZone(AllSides);
    auto panel = dialog.Content().Panel("Panel", Place::Center({880, 900}));
    panel.FitInParent(32);
    auto stars = panel.Group("Stars", Place::Top(120, 60, 200));
    // Centres are (i - 2) * 104, so the five stars stand at -208, -104, 0, 104 and 208; each is 96
    // wide, leaving gaps of 8. They are decoration and take no taps.
    for (int i = 0; i < 5; ++i) {
        stars
            .Image("Star" + std::to_string(i),
                   Place::Center({96, 96}, {(static_cast<float>(i) - 2.0f) * 104.0f, 0}),
                   "icon_star_on", {0.96f, 0.72f, 0.2f, 1.0f})
            .Object()
            .GetComponent<Platform::UI::Image>()
            ->SetRaycastTarget(false);
    }
    panel.Text("Title", Place::Top(100, 200, 60), Term("RATE_TITLE"), TextStyle::Title());
    // The title ends 300 below the panel's top and the Rate button ends 330 above its bottom.
    // Margins of 320 and 420 leave the text 900 - 740 = 160 of height between them.
    panel.Text("Body", Place::Stretch(64, 420, 64, 320), Term("RATE_DESCRIPTION"));
    // The cross shares its handler with the Later button, so closing the dialog this way counts as
    // "later", not as "no". A script pressing that handler needs the index to choose between the
    // two.
    panel.IconButton("Cross", Place::Corner({1, 1}, {110, 110}, {22, 22}), "icon_cross",
                     &UIRateScreen::HandleLaterButtonClicked);
    panel.Button("Rate", Place::Bottom(120, 210, 140), ButtonStyle::Primary, Term("RATE_LABEL"),
                 &UIRateScreen::HandleRateButtonClicked);
    // Both buttons are built inside the list because their captions are needed together, to give
    // the pair one text size even when one translation is longer.
    SameTextSize(
        {panel
             .Button("Later", Place::Corner({0, 0}, {340, 120}, {64, 60}), ButtonStyle::Secondary,
                     Term("RATE_LATER_LABEL"), &UIRateScreen::HandleLaterButtonClicked)
             .caption,
         panel
             .Button("No", Place::Corner({1, 0}, {340, 120}, {64, 60}), ButtonStyle::Secondary,
                     Term("RATE_NO_LABEL"), &UIRateScreen::HandleNoButtonClicked)
             .caption});
    return dialog.Screen();
}

}  // namespace App
