// Everything of the widget layer in one include.
#pragma once

#include "platform/input.h"
#include "platform/ui/animator.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/event.h"
#include "platform/ui/factory.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/query.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
