fn main():
  let x=1+2  # sum
  show(x)
