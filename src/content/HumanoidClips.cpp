/*
 * Builds the humanoid's animation clips from poses written as bone angles, and the animator
 * controllers that play them. Poses are mostly copies of Guard, or of the pose before, with a few
 * bones changed; Key writes a pose into a clip, and KeyCycle does so for the two looping motions.
 * Each public accessor builds its clip or controller on the first call and returns the same shared
 * object afterwards. The controllers share idle, run and death, and differ in their attack states.
 * Strike and release times come from the HumanoidClips constants, so poses and the code using
 * those constants stay in step.
 */
#include "content/HumanoidClips.h"

#include <array>
#include <cmath>
#include <functional>
#include <utility>

#include "content/HumanoidRig.h"
#include "engine/math/MathUtil.h"

using eng::AnimationClip;
using eng::AnimatorCondition;
using eng::AnimatorController;
using eng::AnimatorTransition;
using B = HumanoidBone;

namespace {

// A whole-body key: local Euler angles (degrees) of every bone and the local position of
// the hips. Every clip keys every bone, so a cross-fade between any two of them never
// passes through the rest pose.
struct BodyPose {
    // Starts at zero for every bone, so a bone a pose does not mention is keyed at zero turn, not
    // left out.
    std::array<glm::vec3, kHumanoidBoneCount> euler{};
    glm::vec3 hips = HumanoidRig::Info(B::Hips).restLocalPosition;

    // The enum value is the array index, and Key casts the index back to a bone, so the bones must
    // be numbered from 0 without gaps.
    glm::vec3& operator[](B bone) { return euler[static_cast<int>(bone)]; }
    const glm::vec3& operator[](B bone) const { return euler[static_cast<int>(bone)]; }
};

void Key(AnimationClip& clip, float time, const BodyPose& pose) {
    for (int i = 0; i < kHumanoidBoneCount; ++i)
        clip.AddEulerKey(HumanoidRig::Path(static_cast<B>(i)), time, pose.euler[i]);
    // Only the hips get a position. The other bones are moved by rotation alone, which keeps the
    // limb lengths fixed.
    clip.AddPositionKey(HumanoidRig::Path(B::Hips), time, pose.hips);
}

// Keys a cycle of `period` seconds from a pose function of the phase in [0, 1]; the last
// key repeats the first so the loop closes.
void KeyCycle(AnimationClip& clip, float period, int samples, const std::function<BodyPose(float)>& poseAt) {
    for (int i = 0; i < samples; ++i) {
        // The phase stops short of 1. Idle's 8 samples over 2 seconds fall 0.25 seconds apart,
        // from 0 to 1.75, and the closing key lands on 2.
        const float phase = static_cast<float>(i) / static_cast<float>(samples);
        Key(clip, phase * period, poseAt(phase));
    }
    // Uses phase 0 instead of 1 so that both ends hold exactly the same numbers, with no rounding
    // difference from the sine and cosine.
    Key(clip, period, poseAt(0.0f));
}

// The same pose done with the other side of the body: left and right bones swap, and
// the mirror across the body's middle plane negates the turns about Y and Z.
BodyPose Mirror(const BodyPose& pose) {
    // Bones on the middle line, such as the spine and the head, have no partner here and only get
    // the sign change below.
    static constexpr std::pair<B, B> kPairs[] = {
        {B::UpperArmL, B::UpperArmR}, {B::LowerArmL, B::LowerArmR}, {B::HandL, B::HandR},
        {B::UpperLegL, B::UpperLegR}, {B::LowerLegL, B::LowerLegR}, {B::FootL, B::FootR},
    };
    BodyPose mirrored = pose;
    for (auto [left, right] : kPairs) std::swap(mirrored[left], mirrored[right]);
    // Applies to swapped and middle bones alike. A right upper arm of (-15, 0, 16) ends up on the
    // left as (-15, 0, -16), and a chest turn of 12 becomes -12.
    for (glm::vec3& e : mirrored.euler) e = {e.x, -e.y, -e.z};
    mirrored.hips.x = -mirrored.hips.x;
    return mirrored;
}

// Fists up in front of the chest, knees a little bent: where idle breathes and where
// every attack starts and ends.
BodyPose Guard() {
    // Left and right match here, so mirroring this pose gives it back and both punches start and
    // end in the same stance. Breaking the symmetry would make the left punch start from a
    // different pose than idle.
    BodyPose p;
    p.hips = {0.0f, 0.97f, 0.0f};
    p[B::Spine] = {4, 0, 0};
    p[B::Head] = {-4, 0, 0};
    p[B::UpperArmL] = {-25, 0, -12};
    p[B::LowerArmL] = {-95, 0, 0};
    p[B::UpperArmR] = {-25, 0, 12};
    p[B::LowerArmR] = {-95, 0, 0};
    // Thigh, shin and foot add up to zero, -10 + 18 - 8, which keeps the soles level. A change to
    // one angle needs a matching change in the others.
    p[B::UpperLegL] = {-10, 0, -3};
    p[B::LowerLegL] = {18, 0, 0};
    p[B::FootL] = {-8, 0, 0};
    p[B::UpperLegR] = {-10, 0, 3};
    p[B::LowerLegR] = {18, 0, 0};
    p[B::FootR] = {-8, 0, 0};
    return p;
}

BodyPose IdleAt(float phase) {
    // Rises smoothly from 0 at phase 0 to 1 at phase 0.5 and back. At phase 0 the result is Guard
    // itself, the pose in which the attacks end.
    const float breath = 0.5f * (1.0f - std::cos(2.0f * eng::kPi * phase)); // 0 out, 1 in
    BodyPose p = Guard();
    p.hips.y += 0.006f * breath;
    p[B::Spine].x -= 0.5f * breath;
    p[B::Chest].x -= 2.5f * breath;
    // Spine and chest lean back 3 degrees together at the full breath; the head tips forward by 2
    // to make up for most of it.
    p[B::Head].x += 2.0f * breath;
    p[B::UpperArmL] += glm::vec3(-3.0f * breath, 0, -2.0f * breath);
    p[B::UpperArmR] += glm::vec3(-3.0f * breath, 0, 2.0f * breath);
    return p;
}

// Phase 0: left foot reaching forward, right arm forward.
BodyPose RunAt(float phase) {
    // The cosine drives the swing of arms, legs and torso; the sine, a quarter cycle later, drives
    // the knees.
    const float c = std::cos(2.0f * eng::kPi * phase);
    const float s = std::sin(2.0f * eng::kPi * phase);
    BodyPose p;
    // Bobs twice per cycle, once for each step: 0.97 high at phases 0 and 0.5, when the legs are
    // spread, and 0.91 at 0.25 and 0.75.
    p.hips = {0.0f, 0.94f + 0.03f * std::cos(4.0f * eng::kPi * phase), 0.0f};
    p[B::Hips] = {0, 6 * c, 0};
    p[B::Spine] = {12, 0, 0};
    p[B::Chest] = {0, -9 * c, 0};
    // The turns of hips, chest and head cancel, 6 - 9 + 3 = 0, so the face stays forward while the
    // torso twists.
    p[B::Head] = {-8, 3 * c, 0};
    p[B::UpperArmL] = {30 * c, 0, -10};
    p[B::LowerArmL] = {-90, 0, 0};
    p[B::UpperArmR] = {-30 * c, 0, 10};
    p[B::LowerArmR] = {-90, 0, 0};
    // The knee folds most while the leg swings through, and is nearly straight under the body.
    p[B::UpperLegL] = {-2.5f - 32.5f * c, 0, -2};
    // The left knee is at 5 degrees at phase 0.25, with the leg under the body, and at 75 at phase
    // 0.75, while it swings forward. The right knee has the opposite sign and so runs half a cycle
    // apart.
    p[B::LowerLegL] = {40 - 35 * s, 0, 0};
    p[B::FootL] = {-5, 0, 0};
    p[B::UpperLegR] = {-2.5f + 32.5f * c, 0, 2};
    p[B::LowerLegR] = {40 + 35 * s, 0, 0};
    p[B::FootR] = {-5, 0, 0};
    return p;
}

// Both punches come from one set of poses and one set of times. For the left punch every key goes
// through Mirror, so an edit to the right-hand poses changes both.
std::shared_ptr<AnimationClip> BuildPunch(bool right) {
    auto side = [right](const BodyPose& p) { return right ? p : Mirror(p); };
    auto clip = std::make_shared<AnimationClip>(right ? "Punch Right" : "Punch Left");

    // Authored as the right-hand punch.
    BodyPose windUp = Guard();
    windUp.hips = {0.0f, 0.95f, -0.02f};
    windUp[B::Hips] = {0, 5, 0};
    windUp[B::Spine] = {4, 4, 0};
    windUp[B::Chest] = {0, 12, 0};
    windUp[B::Head] = {-4, -16, 0};
    windUp[B::UpperArmR] = {-15, 0, 16};
    windUp[B::LowerArmR] = {-115, 0, 0};
    windUp[B::UpperLegL] = {-14, 0, -3};
    windUp[B::LowerLegL] = {24, 0, 0};
    windUp[B::UpperLegR] = {-14, 0, 3};
    windUp[B::LowerLegR] = {24, 0, 0};

    // Only the chest and the punching arm differ from the wind-up, so the hips and legs stay still
    // between these two keys.
    BodyPose cocked = windUp;
    cocked[B::Chest] = {0, 8, 0};
    cocked[B::UpperArmR] = {-30, 0, 14};

    // The torso twists left (right shoulder forward) and leans in; the arm aims straight
    // ahead of the body at shoulder height, which in the twisted and leaning chest's frame
    // is to its right and above its forward axis.
    BodyPose extended = Guard();
    extended.hips = {0.0f, 0.92f, 0.06f};
    extended[B::Hips] = {0, -10, 0};
    extended[B::Spine] = {14, -8, 0};
    extended[B::Chest] = {6, -22, 0};
    // The head turns against the torso to keep the eyes near the target: hips, spine and chest add
    // up to -40 degrees, and 32 back leaves about -8.
    extended[B::Head] = {-14, 32, 0};
    extended[B::UpperArmR] = {-108, 28, 0};
    extended[B::LowerArmR] = {-5, 0, 0};
    extended[B::UpperArmL] = {-15, 0, -10};
    extended[B::LowerArmL] = {-120, 0, 0};
    extended[B::UpperLegL] = {-30, 0, -3};
    extended[B::LowerLegL] = {28, 0, 0};
    extended[B::FootL] = {0, 0, 0};
    extended[B::UpperLegR] = {18, 0, 3};
    extended[B::LowerLegR] = {12, 0, 0};
    extended[B::FootR] = {-15, 0, 0};

    // The arm eases back slightly between 0.38 and 0.48 seconds, so the blow lingers before the
    // return to Guard.
    BodyPose hold = extended;
    hold[B::Chest] = {5, -18, 0};
    hold[B::UpperArmR] = {-100, 26, 2};
    hold[B::LowerArmR] = {-14, 0, 0};

    Key(*clip, 0.00f, side(Guard()));
    Key(*clip, 0.16f, side(windUp));
    Key(*clip, 0.25f, side(cocked));
    Key(*clip, 0.38f, side(extended));
    Key(*clip, 0.48f, side(hold));
    Key(*clip, 0.70f, side(Guard()));
    return clip;
}

// The throwing arm goes round over the top. Its upper arm angle climbs through 40, 150, 200, 235
// and 290 and is deliberately not wrapped at 180. Guard's -25 is the same turn as 335, about 45
// degrees past the last pose, so the final key nearly completes the circle.
std::shared_ptr<AnimationClip> BuildThrow() {
    auto clip = std::make_shared<AnimationClip>("Throw");

    BodyPose back = Guard();
    back[B::Chest] = {0, 15, 0};
    back[B::UpperArmR] = {40, 0, 20};
    back[B::LowerArmR] = {-60, 0, 0};

    // Throwing arm raised behind the head, the other arm pointing at the target.
    BodyPose cocked = Guard();
    cocked.hips = {0.0f, 0.95f, -0.03f};
    cocked[B::Hips] = {0, 10, 0};
    cocked[B::Spine] = {-4, 8, 0};
    cocked[B::Chest] = {-8, 30, 0};
    // Counters the torso, whose turns add up to 48 degrees, so the face stays within about 8
    // degrees of the target.
    cocked[B::Head] = {-4, -40, 0};
    cocked[B::UpperArmR] = {150, 0, 15};
    cocked[B::LowerArmR] = {-100, 0, 0};
    cocked[B::UpperArmL] = {-80, 0, -10};
    cocked[B::LowerArmL] = {-15, 0, 0};
    cocked[B::UpperLegL] = {-24, 0, -3};
    cocked[B::LowerLegL] = {20, 0, 0};
    cocked[B::UpperLegR] = {8, 0, 3};
    cocked[B::LowerLegR] = {16, 0, 0};

    // The legs, hips and pointing arm are still those of the cocked pose; only the chest and the
    // throwing arm have begun to move.
    BodyPose overTop = cocked;
    overTop[B::Chest] = {0, 5, 0};
    overTop[B::UpperArmR] = {200, 0, 12};
    overTop[B::LowerArmR] = {-60, 0, 0};

    // The release: the hand up in front of the shoulder, the body driving forward.
    BodyPose release = cocked;
    release.hips = {0.0f, 0.93f, 0.05f};
    release[B::Hips] = {0, -8, 0};
    release[B::Spine] = {10, -6, 0};
    release[B::Chest] = {10, -25, 0};
    release[B::Head] = {-10, 30, 0};
    release[B::UpperArmR] = {235, 0, 8};
    release[B::LowerArmR] = {-20, 0, 0};
    release[B::UpperArmL] = {-30, 0, -12};
    release[B::LowerArmL] = {-90, 0, 0};
    release[B::UpperLegL] = {-30, 0, -3};
    release[B::LowerLegL] = {30, 0, 0};
    release[B::UpperLegR] = {16, 0, 3};
    release[B::LowerLegR] = {10, 0, 0};

    BodyPose follow = release;
    follow[B::Spine] = {16, -6, 0};
    follow[B::Chest] = {16, -32, 0};
    follow[B::UpperArmR] = {290, 0, 0};
    follow[B::LowerArmR] = {-10, 0, 0};

    Key(*clip, 0.00f, Guard());
    Key(*clip, 0.14f, back);
    Key(*clip, 0.28f, cocked);
    Key(*clip, 0.36f, overTop);
    // The release time has to lie between the neighbouring keys at 0.36 and 0.56, or the poses
    // would play out of order.
    Key(*clip, HumanoidClips::kThrowReleaseTime, release);
    Key(*clip, 0.56f, follow);
    Key(*clip, 0.90f, Guard());
    // Shares its time with the release pose, so the event fires with the hand in front of the
    // shoulder. No other clip here carries an event.
    clip->AddEvent(HumanoidClips::kThrowReleaseTime, std::string(HumanoidClips::kThrowReleaseEvent));
    return clip;
}

// Does not return to Guard: the last key is the collapsed pose, and the death state has no
// transition of its own leading out. The hips sink from 0.97 to 0.88 and then 0.72 while the torso
// tips back.
std::shared_ptr<AnimationClip> BuildDeath() {
    auto clip = std::make_shared<AnimationClip>("Death");

    BodyPose buckling = Guard();
    buckling.hips = {0.0f, 0.88f, -0.03f};
    buckling[B::Hips] = {-6, 0, 0};
    buckling[B::Spine] = {-6, 0, 0};
    buckling[B::Head] = {-12, 0, 0};
    buckling[B::UpperArmL] = {-40, 0, -30};
    buckling[B::LowerArmL] = {-60, 0, 0};
    buckling[B::UpperArmR] = {-40, 0, 30};
    buckling[B::LowerArmR] = {-60, 0, 0};
    // The left leg folds a little further than the right, here and in the next pose, so the fall
    // is not symmetrical.
    buckling[B::UpperLegL] = {-28, 0, -4};
    buckling[B::LowerLegL] = {45, 0, 0};
    buckling[B::UpperLegR] = {-22, 0, 4};
    buckling[B::LowerLegR] = {38, 0, 0};

    BodyPose down = buckling;
    down.hips = {0.0f, 0.72f, -0.08f};
    down[B::Hips] = {-18, 0, 0};
    down[B::Spine] = {-15, 0, 0};
    down[B::Chest] = {-10, 0, 0};
    down[B::Head] = {-25, 0, 0};
    down[B::UpperArmL] = {-60, 0, -55};
    down[B::LowerArmL] = {-30, 0, 0};
    down[B::UpperArmR] = {-60, 0, 55};
    down[B::LowerArmR] = {-30, 0, 0};
    down[B::UpperLegL] = {-55, 0, -6};
    down[B::LowerLegL] = {80, 0, 0};
    down[B::FootL] = {10, 0, 0};
    down[B::UpperLegR] = {-45, 0, 6};
    down[B::LowerLegR] = {70, 0, 0};
    down[B::FootR] = {10, 0, 0};

    Key(*clip, 0.0f, Guard());
    Key(*clip, 0.2f, buckling);
    Key(*clip, 0.5f, down);
    return clip;
}

std::shared_ptr<AnimationClip> BuildSwing() {
    auto clip = std::make_shared<AnimationClip>("Swing");
    // The weapon raised behind the right shoulder, the torso turned away.
    BodyPose raised = Guard();
    raised.hips = {0.0f, 0.95f, -0.03f};
    raised[B::Hips] = {0, 12, 0};
    // Winds the chest to 34 degrees; the cut takes it to -30 and the follow-through to -42, so
    // most of the turn happens before the strike.
    raised[B::Chest] = {-4, 34, 0};
    raised[B::Head] = {-4, -30, 0};
    raised[B::UpperArmR] = {-150, -20, 40};
    raised[B::LowerArmR] = {-50, 0, 0};
    raised[B::UpperArmL] = {-40, 0, -20};
    raised[B::UpperLegL] = {-18, 0, -3};
    raised[B::LowerLegL] = {24, 0, 0};
    // The cut: the arm sweeps forward and across, the torso unwinds and leans in.
    BodyPose cut = Guard();
    cut.hips = {0.0f, 0.92f, 0.06f};
    cut[B::Hips] = {0, -12, 0};
    cut[B::Spine] = {14, -8, 0};
    cut[B::Chest] = {8, -30, 0};
    cut[B::Head] = {-12, 30, 0};
    cut[B::UpperArmR] = {-85, -10, 10};
    cut[B::LowerArmR] = {-8, 0, 0};
    cut[B::UpperArmL] = {-10, 0, -25};
    cut[B::UpperLegL] = {-30, 0, -3};
    cut[B::LowerLegL] = {28, 0, 0};
    cut[B::UpperLegR] = {16, 0, 3};
    cut[B::LowerLegR] = {12, 0, 0};
    // Chest and weapon arm carry on past the strike while the hips and legs hold the lunge.
    BodyPose through = cut;
    through[B::Chest] = {10, -42, 0};
    through[B::UpperArmR] = {-60, -35, -20};
    Key(*clip, 0.00f, Guard());
    Key(*clip, 0.18f, raised);
    // The strike time must stay between 0.18 and 0.45 seconds, the keys on either side.
    Key(*clip, HumanoidClips::kSwingStrikeTime, cut);
    Key(*clip, 0.45f, through);
    Key(*clip, 0.80f, Guard());
    return clip;
}

std::shared_ptr<AnimationClip> BuildSlam() {
    auto clip = std::make_shared<AnimationClip>("Slam");
    // Both fists high over the head, leaning back on bent knees.
    BodyPose raised = Guard();
    raised.hips = {0.0f, 0.93f, -0.04f};
    raised[B::Spine] = {-12, 0, 0};
    raised[B::Chest] = {-10, 0, 0};
    raised[B::Head] = {-10, 0, 0};
    // Negative angles raise the arms by the front, from Guard's -25 to -175, unlike the throw,
    // which goes round by the back.
    raised[B::UpperArmL] = {-175, 0, -8};
    raised[B::LowerArmL] = {-35, 0, 0};
    raised[B::UpperArmR] = {-175, 0, 8};
    raised[B::LowerArmR] = {-35, 0, 0};
    // Down on the ground in front: a deep crouch, the torso folded over the fists.
    BodyPose impact = Guard();
    // The hips drop by 0.25 from Guard, and the thighs and shins below are folded to match.
    // Lowering one without the other would push the feet through the ground or lift them off it.
    impact.hips = {0.0f, 0.72f, 0.02f};
    impact[B::Spine] = {30, 0, 0};
    impact[B::Chest] = {25, 0, 0};
    impact[B::Head] = {-30, 0, 0};
    impact[B::UpperArmL] = {-60, 0, -10};
    impact[B::LowerArmL] = {-5, 0, 0};
    impact[B::UpperArmR] = {-60, 0, 10};
    impact[B::LowerArmR] = {-5, 0, 0};
    impact[B::UpperLegL] = {-60, 0, -8};
    impact[B::LowerLegL] = {80, 0, 0};
    impact[B::UpperLegR] = {-60, 0, 8};
    impact[B::LowerLegR] = {80, 0, 0};
    Key(*clip, 0.00f, Guard());
    Key(*clip, 0.35f, raised);
    Key(*clip, HumanoidClips::kSlamStrikeTime, impact);
    // The same pose keyed again holds the fists down from the strike until 0.75 seconds. The
    // strike time therefore has to lie between 0.35 and 0.75.
    Key(*clip, 0.75f, impact);
    Key(*clip, 1.10f, Guard());
    return clip;
}

std::shared_ptr<AnimationClip> BuildShoot() {
    auto clip = std::make_shared<AnimationClip>("Shoot");
    // The bow arm straight out to the front, the draw hand at the chin, side-on.
    BodyPose drawn = Guard();
    drawn[B::Hips] = {0, 20, 0};
    drawn[B::Chest] = {0, 25, 0};
    // Hips and chest turn the body 45 degrees side-on, and the head turns 40 back to look along
    // the shot.
    drawn[B::Head] = {0, -40, 0};
    drawn[B::UpperArmL] = {-88, -25, 0};
    drawn[B::LowerArmL] = {-4, 0, 0};
    drawn[B::UpperArmR] = {-80, 30, 20};
    drawn[B::LowerArmR] = {-140, 0, 0};
    BodyPose loosed = drawn;
    loosed[B::UpperArmR] = {-70, 50, 40};
    loosed[B::LowerArmR] = {-60, 0, 0};
    Key(*clip, 0.00f, Guard());
    Key(*clip, 0.22f, drawn);
    // Holds the full draw from 0.22 seconds until just before the release. The draw hand then
    // opens over 0.1 seconds, with the release time inside that span. For the keys to stay in
    // order, the release time must be above 0.24 and below 0.72.
    Key(*clip, HumanoidClips::kShootReleaseTime - 0.02f, drawn);
    Key(*clip, HumanoidClips::kShootReleaseTime + 0.08f, loosed);
    Key(*clip, 0.80f, Guard());
    return clip;
}

// The states and transitions both unit types share: idle, run and death.
struct CommonStates {
    // State indices in the controller that AddCommonStates filled; they mean nothing in another
    // one. Death is left out because no attack starts from it or returns to it.
    int idle;
    int run;
};

CommonStates AddCommonStates(AnimatorController& c) {
    // These parameter names are matched as text, so code that sets them must spell them the same
    // way.
    c.AddFloat("Movement");
    c.AddTrigger("Attack");
    c.AddTrigger("Dead");
    const int idle = c.AddState(HumanoidClips::kIdleState, HumanoidClips::Idle());
    const int run = c.AddState(HumanoidClips::kRunState, HumanoidClips::Run());
    const int death = c.AddState(HumanoidClips::kDeathState, HumanoidClips::Death());
    // Run and idle switch around the same threshold of 0.1. A Movement of exactly 0.1 meets
    // neither condition, so the current state stays.
    c.AddTransition(idle, {.destination = run,
                           .conditions = {AnimatorCondition::Greater("Movement", 0.1f)},
                           .duration = 0.15f});
    c.AddTransition(
        run,
        {.destination = idle, .conditions = {AnimatorCondition::Less("Movement", 0.1f)}, .duration = 0.2f});
    // Reachable from any state, so a death can cut an attack short; otherwise an attack ends only
    // through its exit time.
    c.AddAnyStateTransition(
        {.destination = death, .conditions = {AnimatorCondition::If("Dead")}, .duration = 0.1f});
    return {idle, run};
}

void AddAttack(AnimatorController& c, const CommonStates& common, int attack,
               std::vector<AnimatorCondition> conditions, float exitTime) {
    // Attacks start only from idle or run. There is no transition between attacks, so a second one
    // cannot interrupt the first. The conditions are copied for each of the two transitions.
    for (int from : {common.idle, common.run})
        c.AddTransition(from, {.destination = attack, .conditions = conditions, .duration = 0.06f});
    // Has no condition: the attack returns to idle when the clip reaches its exit time, and
    // running resumes from there if Movement is still high.
    c.AddTransition(
        attack, {.destination = common.idle, .hasExitTime = true, .exitTime = exitTime, .duration = 0.12f});
}

} // namespace

std::shared_ptr<const AnimationClip> HumanoidClips::Idle() {
    static const std::shared_ptr<const AnimationClip> clip = [] {
        // Idle and Run are the two cycles and the only clips made with this second argument; the
        // others play from Guard to their last key.
        auto c = std::make_shared<AnimationClip>("Idle", true);
        KeyCycle(*c, 2.0f, 8, IdleAt);
        return c;
    }();
    return clip;
}

std::shared_ptr<const AnimationClip> HumanoidClips::Run() {
    static const std::shared_ptr<const AnimationClip> clip = [] {
        auto c = std::make_shared<AnimationClip>("Run", true);
        // Twelve samples over 0.6 seconds give a key every 0.05 seconds and hit the quarter phases
        // exactly, where the knees and hips reach their extremes.
        KeyCycle(*c, 0.6f, 12, RunAt);
        return c;
    }();
    return clip;
}

std::shared_ptr<const AnimationClip> HumanoidClips::LeftPunch() {
    static const std::shared_ptr<const AnimationClip> clip = BuildPunch(false);
    return clip;
}

std::shared_ptr<const AnimationClip> HumanoidClips::RightPunch() {
    static const std::shared_ptr<const AnimationClip> clip = BuildPunch(true);
    return clip;
}

std::shared_ptr<const AnimationClip> HumanoidClips::Throw() {
    static const std::shared_ptr<const AnimationClip> clip = BuildThrow();
    return clip;
}

std::shared_ptr<const AnimationClip> HumanoidClips::Death() {
    static const std::shared_ptr<const AnimationClip> clip = BuildDeath();
    return clip;
}

std::shared_ptr<const AnimatorController> HumanoidClips::MeleeController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>("Melee Humanoid");
        const CommonStates common = AddCommonStates(*c);
        // Picks the punch when the Attack trigger is set: 0 meets the left punch's condition and 1
        // the right one's. Exactly 0.5 would meet neither, and no attack would start.
        c->AddFloat("Attack Type");
        // Both punches carry the same tag, so other code can recognise an attack without knowing
        // which hand it is.
        const int left = c->AddState(kPunchLeftState, LeftPunch(), 1.0f, kAttackTag);
        const int right = c->AddState(kPunchRightState, RightPunch(), 1.0f, kAttackTag);
        AddAttack(*c, common, left,
                  {AnimatorCondition::If("Attack"), AnimatorCondition::Less("Attack Type", 0.5f)}, 0.9f);
        AddAttack(*c, common, right,
                  {AnimatorCondition::If("Attack"), AnimatorCondition::Greater("Attack Type", 0.5f)}, 0.9f);
        return c;
    }();
    return controller;
}

std::shared_ptr<const AnimationClip> HumanoidClips::Swing() {
    static const std::shared_ptr<const AnimationClip> clip = BuildSwing();
    return clip;
}

std::shared_ptr<const AnimationClip> HumanoidClips::Slam() {
    static const std::shared_ptr<const AnimationClip> clip = BuildSlam();
    return clip;
}

std::shared_ptr<const AnimationClip> HumanoidClips::Shoot() {
    static const std::shared_ptr<const AnimationClip> clip = BuildShoot();
    return clip;
}

namespace {
// A controller with the common states and one attack state.
std::shared_ptr<const AnimatorController> OneAttackController(const char* name, std::string_view state,
                                                              std::shared_ptr<const AnimationClip> clip) {
    auto c = std::make_shared<AnimatorController>(name);
    const CommonStates common = AddCommonStates(*c);
    // The clip pointer was passed by value and is moved into the state, so it must not be used
    // after this line.
    const int attack = c->AddState(state, std::move(clip), 1.0f, HumanoidClips::kAttackTag);
    AddAttack(*c, common, attack, {AnimatorCondition::If("Attack")}, 0.92f);
    return c;
}
} // namespace

std::shared_ptr<const AnimatorController> HumanoidClips::SwingController() {
    // The accessor builds the swing clip first if nothing has asked for it yet, so controllers and
    // clips can be requested in any order.
    static const auto controller = OneAttackController("Swing Humanoid", kSwingState, Swing());
    return controller;
}

std::shared_ptr<const AnimatorController> HumanoidClips::SlamController() {
    static const auto controller = OneAttackController("Slam Humanoid", kSlamState, Slam());
    return controller;
}

std::shared_ptr<const AnimatorController> HumanoidClips::ShooterController() {
    static const auto controller = OneAttackController("Shooter Humanoid", kShootState, Shoot());
    return controller;
}

std::shared_ptr<const AnimatorController> HumanoidClips::ThrowerController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        return OneAttackController("Thrower Humanoid", kThrowState, Throw());
    }();
    return controller;
}
