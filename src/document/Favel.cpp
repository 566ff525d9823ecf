#include "document/Favel.h"

#include "document/Favels.h"

ZizIndex::ZizIndex(int index) : index(index)
{
    if (index == -1)
        return;
    x = index % FavelApp::FAVEL_WIDTH;
    y = index / FavelApp::FAVEL_WIDTH;
}
