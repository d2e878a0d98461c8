/*
 * Feeds the FirstPersonBody on the same object from the player's controls. start turns the control
 * names into ids, and each update copies the axes and held buttons to the body and turns the
 * object itself. When the component is disabled, on_disable zeroes the movement and the run so the
 * last input does not stay on the body.
 */
#include "kits/fps/player_walk_input.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "kits/fps/first_person_body.h"

namespace nr {

NR_REGISTER_COMPONENT(PlayerWalkInput)

void PlayerWalkInput::reflect(TypeBuilder<PlayerWalkInput>& t) {
  t.field("lookSpeed", &PlayerWalkInput::lookSpeed);
  t.field("moveXControl", &PlayerWalkInput::moveXControl);
  t.field("moveYControl", &PlayerWalkInput::moveYControl);
  t.field("lookXControl", &PlayerWalkInput::lookXControl);
  t.field("runControl", &PlayerWalkInput::runControl);
  t.field("crouchControl", &PlayerWalkInput::crouchControl);
  t.field("jumpControl", &PlayerWalkInput::jumpControl);
}

void PlayerWalkInput::start() {
  body_ = object().get_component<FirstPersonBody>();
  if (Input* in = world().service<Input>()) {
    move_x_ = in->control(moveXControl);
    move_y_ = in->control(moveYControl);
    look_x_ = in->control(lookXControl);
    run_ = in->control(runControl);
    crouch_ = in->control(crouchControl);
    jump_ = in->control(jumpControl);
  }
}

void PlayerWalkInput::update() {
  FirstPersonBody* b = body_.get();
  Input* in = world().service<Input>();
  if (!b || !in) return;
  b->inputX = in->axis(move_x_);
  b->inputY = in->axis(move_y_);
  b->set_run(in->button(run_));
  b->set_crouch(in->button(crouch_));
  if (in->button_down(jump_)) b->jump();
  // Scaled by the frame time, so the turn rate does not depend on the frame rate: half look at 120
  // degrees a second over 0.02 s turns 1.2 degrees.
  float turn = in->axis(look_x_) * lookSpeed * time().delta_time;
  if (turn != 0) object().transform().rotate({0, turn, 0});
}

void PlayerWalkInput::on_disable() {
  if (FirstPersonBody* b = body_.get()) {
    b->inputX = b->inputY = 0;
    b->set_run(false);
  }
}

}  // namespace nr
