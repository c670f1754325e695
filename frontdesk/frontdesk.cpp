// Library of this folder; its sources join as they are written.
