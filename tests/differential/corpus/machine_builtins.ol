include "std:hw"

poke16(0, -1)
print(peek16(0), mem_read_u8(1), mem_read_u32(0))
