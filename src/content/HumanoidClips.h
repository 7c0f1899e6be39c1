#pragma once
// The animations of the stylised humanoid (see HumanoidRig.h), authored in code, and the
// animator controllers of the melee and the thrower unit types.
//
// The clips address bones by their path below the object the rig was built under, so the
// Animator goes on that object. Each clip and controller is built once and shared.
//
// Controllers (parameters "Movement" float, "Attack" trigger, "Dead" trigger, and for the
// melee type "Attack Type" float):
//   Idle ⇄ Run              Movement > 0.1 / < 0.1, cross-faded
//   Idle, Run → attack      trigger Attack; melee: "Punch Left" when Attack Type < 0.5,
//                           "Punch Right" when > 0.5; thrower: "Throw"; swing, slam and
//                           shooter: "Swing", "Slam", "Shoot"; tagged "Attack"
//   attack → Idle           at the end of the clip
//   any state → Death       trigger Dead (the ragdoll takes over from there)
#include <memory>
#include <string_view>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"

class HumanoidClips {
public:
    static constexpr std::string_view kIdleState = "Idle";
    static constexpr std::string_view kRunState = "Run";
    static constexpr std::string_view kPunchLeftState = "Punch Left";
    static constexpr std::string_view kPunchRightState = "Punch Right";
    static constexpr std::string_view kThrowState = "Throw";
    static constexpr std::string_view kDeathState = "Death";
    static constexpr std::string_view kSwingState = "Swing";
    static constexpr std::string_view kSlamState = "Slam";
    static constexpr std::string_view kShootState = "Shoot";
    // When each of those clips strikes (the attack components' wind-up after the trigger).
    static constexpr float kSwingStrikeTime = 0.32f;
    static constexpr float kSlamStrikeTime = 0.55f;
    static constexpr float kShootReleaseTime = 0.4f;
    // The tag of every attack state.
    static constexpr std::string_view kAttackTag = "Attack";
    // The event the throw raises when the blade leaves the hand, and when it does so.
    static constexpr std::string_view kThrowReleaseEvent = "Attack";
    static constexpr float kThrowReleaseTime = 0.42f;

    // Looping breathing on guard, 2 s.
    static std::shared_ptr<const eng::AnimationClip> Idle();
    // Looping run cycle, 0.6 s (two strides).
    static std::shared_ptr<const eng::AnimationClip> Run();
    // A lunging punch, 0.7 s: wind-up, the fist shoots forward at about 0.25-0.38 s while
    // the torso twists and leans into it, then it retracts to the guard.
    static std::shared_ptr<const eng::AnimationClip> LeftPunch();
    static std::shared_ptr<const eng::AnimationClip> RightPunch();
    // Overhand throw with the right hand, 0.9 s; raises kThrowReleaseEvent at kThrowReleaseTime.
    static std::shared_ptr<const eng::AnimationClip> Throw();
    // A one-handed swing of a weapon in the right hand, from the right shoulder across to
    // the left, 0.8 s, striking at kSwingStrikeTime.
    static std::shared_ptr<const eng::AnimationClip> Swing();
    // Both fists raised over the head and brought down to the ground, 1.1 s, landing at
    // kSlamStrikeTime.
    static std::shared_ptr<const eng::AnimationClip> Slam();
    // A bow held out in the left hand, the right hand drawing to the chin and letting go at
    // kShootReleaseTime, 0.8 s.
    static std::shared_ptr<const eng::AnimationClip> Shoot();
    // A short collapse backwards, 0.5 s.
    static std::shared_ptr<const eng::AnimationClip> Death();

    static std::shared_ptr<const eng::AnimatorController> MeleeController();
    static std::shared_ptr<const eng::AnimatorController> ThrowerController();
    // One attack state ("Swing", "Slam" or "Shoot") besides the common ones.
    static std::shared_ptr<const eng::AnimatorController> SwingController();
    static std::shared_ptr<const eng::AnimatorController> SlamController();
    static std::shared_ptr<const eng::AnimatorController> ShooterController();
};
