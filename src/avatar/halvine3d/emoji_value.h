#pragma once
// The expression record EmojiData as the payload value of "OnUpdateExpression": a table
// {weights_dict = {name = weight, ...}, lookat = vector3, tongue = number}, and back.
#include "avatar/emoji/emoji_data.h"
#include "value/value.h"

namespace glimmora::avatar::halvine3d {

value::Value EmojiValue(const emoji::EmojiData& data);
// The record a value holds; fields it lacks keep EmojiData's defaults.
emoji::EmojiData EmojiDataOf(const value::Value& record);

}  // namespace glimmora::avatar::halvine3d
