// Animation parts placed by the world, view and projection matrices.
layout(std140) uniform VS_Globals {
    mat4 WorldMtx;
    mat4 ViewMtx;
    mat4 ProjectionMtx;
};

in vec4 POSITION;
in vec4 COLOR;
in vec2 TEXCOORD0;

out vec4 v_color;
out vec2 v_uv0;

void main()
{
    gl_Position = POSITION * WorldMtx * ViewMtx * ProjectionMtx;
    v_color = COLOR;
    v_uv0 = TEXCOORD0;
}
