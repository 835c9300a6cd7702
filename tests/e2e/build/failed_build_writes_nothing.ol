# A program that fails the type check produces no image.
# command: build broken/app.ol
# exit: 1
#! Type error at 3:5: Return type mismatch: function expects Int, found String
# listing: broken = app.ol
