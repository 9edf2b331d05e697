#pragma once

// A fixture of the folder order check: the floor above Ground.
